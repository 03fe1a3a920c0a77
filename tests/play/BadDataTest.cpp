/*
 * Damages a fresh copy of the game's data in one way per table row, then runs the data checker and
 * the game itself on that copy. A row supplies the edit, the text the checker has to report, a
 * level to play and, for some, a last look at the running game. The helpers edit files as JSON
 * where the library can express the damage and as raw text where it can't. The order within a row
 * matters: edit, check, load, play, inspect, shut down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PlayStage.h"
#include "app/Checker.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "game/core/Fast.h"
#include "toolkit/localization/LocalizationManager.h"

namespace bad_data_test {

using Json = nlohmann::ordered_json;

// Binary mode keeps the bytes as they are, so an edit changes nothing but the text it targets. A
// file that can't be opened reads as an empty string.
std::string ReadText(const play_stage::AssetsCopy& a, const std::string& file) {
    std::ifstream in(a / file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream replaces the whole file and closes at the end of the statement, so the new
// text is on disk before the next step reads it.
void WriteText(const play_stage::AssetsCopy& a, const std::string& file, const std::string& text) {
    std::ofstream(a / file, std::ios::binary) << text;
}

using play_stage::FindNamed;

// Returns a pointer into the given JSON, so a change made through it lands in the document the
// caller writes back. It is null when no component has that type, and the callers below
// dereference it unchecked: the templates they edit must have the component.
Json* Component(Json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// The scene must contain an object named Island_1. The entry goes last among its children, leaving
// the existing ones in place.
void AddToIsland(const play_stage::AssetsCopy& a, const std::string& scene, Json entry) {
    Json j = a.Read(scene);
    (*FindNamed(j, "Island_1"))["children"].push_back(std::move(entry));
    a.Write(scene, j);
}

// Writes `placeholder` through the JSON library, then swaps in text it cannot write.
void ReplaceNumber(const play_stage::AssetsCopy& a, const std::string& file, const std::string& placeholder,
                   const std::string& text) {
    std::string s = ReadText(a, file);
    // Just the first occurrence is replaced, so the placeholder must not appear earlier in the
    // file. The value 4242.5 is exact in binary and is written back with the same digits, which
    // lets this search find it.
    const size_t at = s.find(placeholder);
    ASSERT_NE(at, std::string::npos) << placeholder;
    WriteText(a, file, s.replace(at, placeholder.size(), text));
}

// Takes the radius as text so that the file holds exactly the given spelling, such as 1e30.
void SetRockRadius(const play_stage::AssetsCopy& a, const std::string& radius) {
    Json j = a.Read("templates/Rock.json");
    (*Component(j, "SphereCollider"))["radius"] = 4242.5;
    a.Write("templates/Rock.json", j);
    ReplaceNumber(a, "templates/Rock.json", "4242.5", radius);
}

struct Case {
    const char* what;
    // Runs on a private copy before either the checker or the game reads it.
    std::function<void(const play_stage::AssetsCopy&)> edit;
    // Every part must be in one fault line of the check; empty when the data is valid.
    std::vector<std::string> fault;
    // It has to be 1 or 2, since the test deletes the other level scenes. Rows that make
    // Level_1.json itself unparsable use 2, and those that spoil Level_2.json use 1.
    int level;  // a level that must still load and play
    // Runs after the level has played and before the world shuts down, so it can look at live
    // singletons and settings.
    std::function<void()> after = nullptr;
};

const std::vector<Case> kCases = {
    {"a template that includes itself twice",
     [](const play_stage::AssetsCopy& a) {
         a.Write("templates/Fork.json", Json::parse(R"({"name":"Fork","children":[{"template":"Fork"},{"template":"Fork"}]})"));
         AddToIsland(a, "scenes/Level_1.json", {{"template", "Fork"}});
     },
     {"templates/Fork.json: Level/Ground/Islands/Island_1/Fork", "template \"Fork\" includes itself (Fork > Fork)"},
     1},
    {"templates that double at every level (2^20 objects)",
     [](const play_stage::AssetsCopy& a) {
         // Each SplitN holds two of the next one, from Split0 down to Split19, which holds two
         // Split20. Twenty small files thus stand for 2^20 = 1,048,576 leaves, and the expected
         // fault comes from a limit of 10000 objects.
         for (int i = 0; i < 20; ++i) {
             const std::string next = "Split" + std::to_string(i + 1);
             a.Write("templates/Split" + std::to_string(i) + ".json",
                     {{"name", "Split"}, {"children", Json::array({{{"template", next}}, {{"template", next}}})}});
         }
         // The plain leaf ends the chain, so this row tests sheer size and not a template that
         // includes itself.
         a.Write("templates/Split20.json", {{"name", "Leaf"}});
         AddToIsland(a, "scenes/Level_1.json", {{"template", "Split0"}});
     },
     {"scenes/Level_1.json: Level/Ground/Islands/Island_1/Object (template)", "\"Split0\" expands to more than 10000 objects"},
     1},
    {"a number too large for a double in a level",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("scenes/Level_1.json");
         (*FindNamed(j, "Island_1"))["position"] = {4242.5, 0, 0};
         a.Write("scenes/Level_1.json", j);
         ReplaceNumber(a, "scenes/Level_1.json", "4242.5", "1e400");
     },
     {"scenes/Level_1.json:", "number overflow parsing '1e400'"},
     2},
    {"a number too large for a double in a template",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("templates/Rock.json");
         (*FindNamed(j, "Stone"))["position"] = {4242.5, 0, 0};
         a.Write("templates/Rock.json", j);
         ReplaceNumber(a, "templates/Rock.json", "4242.5", "1e400");
     },
     {"templates/Rock.json:", "number overflow parsing '1e400'"},
     1},
    {"children nested 16000 deep",
     [](const play_stage::AssetsCopy& a) {
         // Built as text: the JSON library's own writer recurses too.
         std::string chain;
         for (int i = 0; i < 16000; ++i) chain += R"({"name":"Deep","children":[)";
         for (int i = 0; i < 16000; ++i) chain += "]}";
         std::string s = ReadText(a, "scenes/Level_2.json");
         // Finds the bracket that opens the "objects" array and inserts the chain as its first
         // element. The comma added after it relies on the array already having an element.
         const size_t at = s.find('[', s.find("\"objects\""));
         WriteText(a, "scenes/Level_2.json", s.insert(at + 1, chain + ","));
     },
     {"scenes/Level_2.json:", "nested deeper than 256 levels"},
     1},
    {"objects nested 100 deep",
     [](const play_stage::AssetsCopy& a) {
         Json deep = {{"name", "Deep"}};
         // Each pass wraps the previous object, giving 101 nested objects. They add about 201
         // levels of JSON, an object and an array per step, which stays under the parser's limit
         // of 256, so the object limit of 64 is what gets reported.
         for (int i = 0; i < 100; ++i) deep = {{"name", "Deep"}, {"children", Json::array({deep})}};
         AddToIsland(a, "scenes/Level_1.json", deep);
     },
     {"scenes/Level_1.json: Level/Ground/Islands/Island_1/Deep/Deep", "objects nest deeper than 64 levels"},
     1},
    {"a language entry with 50000 nested elements",
     [](const play_stage::AssetsCopy& a) {
         std::string entry = R"(<Text key="deep">)";
         // The tags are opened and closed in equal numbers, so the XML is well formed and no fault
         // is expected. The text inside must still come out, in upper case.
         for (int i = 0; i < 50000; ++i) entry += "<b>";
         entry += "deep down";
         for (int i = 0; i < 50000; ++i) entry += "</b>";
         entry += "</Text>\n";
         std::string s = ReadText(a, "languages/English.xml");
         WriteText(a, "languages/English.xml", s.insert(s.find("</Language>"), entry));
     },
     {},
     1,
     [] {
         ASSERT_NE(toolkit::LocalizationManager::Instance, nullptr);
         EXPECT_EQ(toolkit::LocalizationManager::Instance->GetText("deep"), "DEEP DOWN");
         // An ordinary entry must survive next to the deep one, which shows that the rest of the
         // language file was read.
         EXPECT_EQ(toolkit::LocalizationManager::Instance->GetText("play"), "TAP TO PLAY");
     }},
    {"a gravity that is not numbers",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("project.json");
         j["gravity"] = Json::parse(R"(["down", 0, 0])");
         a.Write("project.json", j);
     },
     {"project.json: gravity: expected a list of 3 numbers"},
     1,
     [] { EXPECT_EQ(engine::ProjectSettings::Get().gravity, engine::Vector3(0.f, -9.81f, 0.f)); }},
    {"a physics step of a nanosecond",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("project.json");
         // With a step this small, a single frame of 1/60 s would need over 16 million physics
         // steps. The value is refused and 0.02 stays in force.
         j["fixedTimestep"] = 1e-9;
         a.Write("project.json", j);
     },
     {"project.json: fixedTimestep: expected seconds from 0.001 to 0.1"},
     1,
     [] { EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f); }},
    {"no solver passes",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("project.json");
         j["solverIterations"] = 0;
         a.Write("project.json", j);
     },
     {"project.json: solverIterations: expected a whole number from 1 to 100"},
     1,
     [] { EXPECT_EQ(engine::ProjectSettings::Get().solverIterations, 10); }},
    {"solver passes as a fraction",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("project.json");
         // The value lies between 1 and 100, so it is refused for its fraction alone. The setting
         // must then be 10, not 7.5 cut down to 7.
         j["solverIterations"] = 7.5;
         a.Write("project.json", j);
     },
     {"project.json: solverIterations: expected a whole number"},
     1,
     [] { EXPECT_EQ(engine::ProjectSettings::Get().solverIterations, 10); }},
    {"a collider radius of 1e30", [](const play_stage::AssetsCopy& a) { SetRockRadius(a, "1e30"); },
     {"templates/Rock.json", "(SphereCollider.radius): 1e+30 is outside the range -10000 .. 10000"},
     1},
    {"a collider radius of -1e30", [](const play_stage::AssetsCopy& a) { SetRockRadius(a, "-1e30"); },
     {"templates/Rock.json", "(SphereCollider.radius): -1e+30 is outside the range"},
     1},
    {"a box size too large for a float",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("templates/Crate.json");
         (*Component(j, "BoxCollider"))["size"] = {4242.5, 1, 1};
         a.Write("templates/Crate.json", j);
         // 1e39 fits a double but exceeds the largest float, about 3.4e38. The file therefore
         // parses, and the fault comes from reading the field, unlike the 1e400 rows where parsing
         // itself fails.
         ReplaceNumber(a, "templates/Crate.json", "4242.5", "1e39");
     },
     {"templates/Crate.json", "(BoxCollider.size): expected numbers within the range of a float"},
     1},
    {"an animator float default of 1e30 (no integer of it)",
     [](const play_stage::AssetsCopy& a) {
         // 1e30 is a valid float far beyond the range of an int, and converting it to one would be
         // undefined behaviour in C++. No fault is expected; the level just has to load and play
         // with it.
         Json j = a.Read("templates/Player.json");
         (*Component(*FindNamed(j, "Body"), "Animator"))["parameters"][0]["default"] = 1e30;
         a.Write("templates/Player.json", j);
     },
     {},
     1},
};

std::vector<std::string> Faults(const std::filesystem::path& assets) {
    app::Checker checker(assets);
    checker.Run();
    return checker.faults();
}

// Each broken copy of the shipped data: the check names the file and the place, nothing
// crashes or hangs, and a level the fault does not touch (or touches only in the left-out
// object) still loads and plays.
TEST(BadDataTest, EachFaultIsReportedAndTheRestLoadsAndPlays) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new copy for each row keeps one row's damage out of the next.
        play_stage::AssetsCopy copy;
        // Leaves the start scene and two levels, so the check has few scenes to go through. This
        // comes before the edit, which may touch either remaining level.
        for (const auto& e : std::filesystem::directory_iterator(copy / "scenes")) {
            const std::string stem = e.path().stem().string();
            if (stem != "StartScene" && stem != "Level_1" && stem != "Level_2") std::filesystem::remove(e.path());
        }
        c.edit(copy);
        if (!c.fault.empty()) {
            const auto faults = Faults(copy.dir());
            // All the parts must occur in the same line: a file name in one fault and the message
            // in another don't count as a match.
            const bool found = std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
                return std::all_of(c.fault.begin(), c.fault.end(),
                                   [&](const std::string& part) { return f.find(part) != std::string::npos; });
            });
            std::string lines;
            for (const auto& f : faults) lines += "\n  " + f;
            EXPECT_TRUE(found) << "faults:" << lines;
        }

        auto world = play_stage::GameWorld(c.level, copy.dir());
        ASSERT_TRUE(world->LoadSceneNow("StartScene"));
        // Allows at most 600 frames for play to begin, so a level that never starts fails here and
        // doesn't loop for ever.
        EXPECT_TRUE(play_stage::RunUntil(*world, [] { return game::Fast::GamePlaying(); }, 600));
        // Guards against a pass on the wrong scene: the game must have opened the level the row
        // asked for.
        EXPECT_EQ(world->activeScene().name, "Level_" + std::to_string(c.level));
        EXPECT_NE(world->FindByPath("Level/Ground/Islands/Island_1"), nullptr);
        EXPECT_NE(world->FindByPath("Player"), nullptr);
        // Keeps the level running for a while, since bad values such as a huge radius may do harm
        // only once objects are being simulated.
        world->RunFrames(120);
        if (c.after) c.after();
        world->Shutdown();
    }
}

} // namespace bad_data_test
