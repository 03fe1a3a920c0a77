/*
 * Runs the level maker as a separate program and judges it by its exit status, its log and the
 * scene files it leaves. One test compares its output with the shipped scenes in both directions.
 * Another spoils one input at a time in a throwaway copy of the assets and expects exit status 1,
 * a message naming the place, and no scenes. The last runs no tool: it reads the shipped recipes
 * as JSON and compares their palettes, fortresses and opening islands. The tests that walk the
 * shipped levels count them by probing the numbered recipe files.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AssetsCopy.h"
#include "TempDir.h"

namespace level_recipes_test {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Binary mode keeps line endings as they are, which the byte-for-byte comparison needs. A file
// that cannot be opened reads as an empty string, so check existence first where that matters.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs make_levels as a designer does; returns its exit status.
int MakeLevels(const fs::path& assets, const fs::path& out, const fs::path& log) {
    // Single quotes let the paths hold spaces, but a path must not itself contain a single quote.
    // Output goes to the log first and errors then follow it, so both end up in one file.
    const std::string command = std::string(SKYBEAM_MAKE_LEVELS) + " --assets '" + assets.string() + "' --out '" +
                                out.string() + "' >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not the exit code itself. A run that did not exit normally
    // becomes -1, which no test takes for the 0 of success or the 1 of a refused recipe.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Relative to an assets folder. Recipe numbers are padded to two digits and scene names are not: 3
// gives levels/level_03.json, while its scene is Level_3.json.
fs::path Recipe(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level_%02d.json", n);
    return name;
}

// Counts up from 1 and stops at the first gap, so recipes must be numbered without holes: with
// level_07.json missing the answer is 6, however many follow.
int ShippedRecipes() {
    int n = 0;
    while (fs::exists(fs::path(SKYBEAM_ASSETS_DIR) / Recipe(n + 1))) ++n;
    return n;
}

// The shipped level scenes are exactly what the recipes make, byte for byte, and there
// is no level scene that no recipe makes.
TEST(LevelRecipesTest, TheShippedLevelsAreWhatTheRecipesMake) {
    const testing_support::TempDir out("skybeam-levels");
    ASSERT_EQ(MakeLevels(SKYBEAM_ASSETS_DIR, out.dir(), out.dir() / "log.txt"), 0) << Read(out.dir() / "log.txt");
    const int levels = ShippedRecipes();
    ASSERT_GE(levels, 24);
    for (int n = 1; n <= levels; ++n) {
        const std::string name = "Level_" + std::to_string(n) + ".json";
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(out.dir() / "scenes" / name));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole scenes.
        EXPECT_TRUE(Read(out.dir() / "scenes" / name) == Read(fs::path(SKYBEAM_ASSETS_DIR) / "scenes" / name))
            << "assets/scenes/" << name << " is not what its recipe makes: run make_levels";
    }
    // The loop above starts from the recipes, so a leftover scene with a higher number would slip
    // past it; this pass starts from the scenes.
    for (const auto& e : fs::directory_iterator(fs::path(SKYBEAM_ASSETS_DIR) / "scenes")) {
        const std::string stem = e.path().stem().string();
        if (stem.rfind("Level_", 0) != 0) continue;
        EXPECT_TRUE(fs::exists(out.dir() / "scenes" / e.path().filename())) << stem << " has no recipe";
    }
}

// A fault in a recipe is told with its file and its place, and no scene is written.
TEST(LevelRecipesTest, AFaultyRecipeIsToldByFileAndPlaceAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::function<void(const testing_support::AssetsCopy&)> edit;
        std::vector<std::string> told;
    };
    // The returned function runs after this call has ended, so it holds its own copies of the
    // number and the edit.
    auto editLevel = [](int n, std::function<void(Json&)> f) {
        return [n, f](const testing_support::AssetsCopy& a) {
            Json j = a.Read(Recipe(n).string());
            f(j);
            a.Write(Recipe(n).string(), j);
        };
    };
    const std::vector<Case> cases = {
        {"an unknown key", editLevel(3, [](Json& j) { j["islands"][1]["wave"] = 2; }),
         {"level_03.json: islands[1].wave: unknown key"}},
        {"an unknown fortress", editLevel(5, [](Json& j) { j["islands"][0]["fortress"] = "FortressMoat"; }),
         {"level_05.json: islands[0].fortress", "FortressMoat"}},
        {"a number out of range", editLevel(2, [](Json& j) { j["pikemen"]["speed"] = -1; }),
         {"level_02.json: pikemen.speed", "outside"}},
        {"more archers than spots", editLevel(4, [](Json& j) { j["islands"][0]["waves"][0]["archers"] = 6; j["islands"][0]["waves"][1]["archers"] = 6; }),
         {"level_04.json: islands[0].waves", "do not fit"}},
        {"a prop on the road", editLevel(6, [](Json& j) { j["islands"][1]["props"][0]["at"] = Json::array({0.5, 6}); }),
         {"level_06.json: islands[1].props[0]", "road"}},
        {"a prop out of the hand's reach", editLevel(6, [](Json& j) { j["islands"][1]["props"][0]["at"] = Json::array({-8, -7}); }),
         {"level_06.json: islands[1].props[0]", "reach"}},
        {"a first wave without a pikeman", editLevel(1, [](Json& j) { j["islands"][0]["waves"][0] = {{"archers", 1}}; }),
         {"level_01.json: islands[0].waves[0]", "pikeman"}},
        {"an unknown palette", editLevel(7, [](Json& j) { j["palette"] = "plaid"; }), {"level_07.json: palette", "plaid"}},
        {"a bad colour", [](const testing_support::AssetsCopy& a) {
             Json j = a.Read("levels/palettes.json");
             j["palettes"]["meadow"]["grass"] = "green";
             a.Write("levels/palettes.json", j);
         }, {"palettes.json: palettes.meadow.grass", "colour"}},
        {"a broken file", [](const testing_support::AssetsCopy& a) { std::ofstream(a / Recipe(9).string()) << "{\"name\": "; },
         {"level_09.json", "parse"}},
        {"a loop that ends before the last level", [](const testing_support::AssetsCopy& a) {
             // A copy of recipe 24 makes a twenty-fifth level while the start scene's cycle stays
             // as it was.
             Json j = a.Read("levels/level_24.json");
             a.Write("levels/level_25.json", j);
         }, {"StartScene.json: LevelManager.cycle", "25"}},
        {"a loop that is not a range", [](const testing_support::AssetsCopy& a) {
             Json j = a.Read("scenes/StartScene.json");
             // An object without components gets a null entry here, and looping over null does
             // nothing.
             for (Json& o : j["objects"])
                 for (Json& c : o["components"])
                     if (c.value("type", "") == "LevelManager") c["cycle"] = 5;
             a.Write("scenes/StartScene.json", j);
         }, {"StartScene.json: LevelManager.cycle cannot be read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one fault cannot be reported in place of another.
        const testing_support::AssetsCopy assets;
        c.edit(assets);
        const testing_support::TempDir out("skybeam-levels");
        EXPECT_EQ(MakeLevels(assets.dir(), out.dir(), out.dir() / "log.txt"), 1);
        const std::string log = Read(out.dir() / "log.txt");
        for (const std::string& t : c.told) EXPECT_NE(log.find(t), std::string::npos) << log;
        // The folder itself must be absent, so even the sound recipes beside the faulty one
        // produce nothing.
        EXPECT_FALSE(fs::exists(out.dir() / "scenes")) << "a scene was written";
    }
}

// Each level reads apart from its neighbours at a glance: a sky, a first fortress or a
// first island of its own; every level has its own palette, and the levels use every
// fortress kind there is, five at least.
TEST(LevelRecipesTest, NeighbouringLevelsLookApart) {
    const fs::path assets = SKYBEAM_ASSETS_DIR;
    const int levels = ShippedRecipes();
    std::set<std::string> palettes, fortresses;
    std::ifstream kindsFile(assets / "levels" / "fortresses.json");
    const Json kinds = Json::parse(kindsFile)["fortresses"];
    std::string lastPalette, lastLook;
    for (int n = 1; n <= levels; ++n) {
        SCOPED_TRACE(Recipe(n).string());
        std::ifstream in(assets / Recipe(n));
        const Json r = Json::parse(in);
        const std::string palette = r["palette"];
        EXPECT_TRUE(palettes.insert(palette).second) << "palette " << palette << " is used twice";
        // A missing shape counts as "round", so leaving it out and writing it give the same look.
        // Only the level just before is compared; levels 1 and 3 may open alike.
        const std::string look = r["islands"][0]["fortress"].get<std::string>() + " on " + r["islands"][0].value("shape", "round");
        EXPECT_NE(look, lastLook) << "the level opens as the one before it does";
        lastLook = look;
        for (const Json& island : r["islands"]) fortresses.insert(island["fortress"]);
    }
    EXPECT_GE(fortresses.size(), 5u);
    for (auto it = kinds.begin(); it != kinds.end(); ++it) EXPECT_TRUE(fortresses.count(it.key())) << it.key() << " is in no level";
}

} // namespace level_recipes_test
