/*
 * Runs app::Checker over the shipped assets and over altered copies of them, and looks at the
 * fault lines it returns. The shipped data must pass its filters, while a copy with one thing
 * broken must give a line that holds the expected texts. The route is the same in the later tests:
 * make a play_stage::AssetsCopy, edit its files as JSON or text, pass its folder to Faults, cut
 * the folder off the front of the lines and search them. Each case works on a copy of its own, so
 * the cases share no edited files and may stand in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "PlayStage.h"
#include "app/Checker.h"

namespace check_test {

using Json = nlohmann::ordered_json;

// Builds a new Checker for each call, so nothing is carried over from one folder to the next. The
// list is returned by value and outlives the checker. A wrong count fails the calling test without
// stopping it, so the caller still gets the faults to print.
std::vector<std::string> Faults(const std::filesystem::path& assets) {
    app::Checker checker(assets);
    // What it returns is what --check exits on.
    const int count = checker.Run();
    // The count is cast to int because size() is unsigned and comparing the two directly would mix
    // signs.
    EXPECT_EQ(count, static_cast<int>(checker.faults().size()));
    return checker.faults();
}

// Plain substring search, case sensitive, keeping the order of the input. An empty result means
// that no line mentions the part, which is how the callers assert an absence.
std::vector<std::string> Matching(const std::vector<std::string>& faults, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& f : faults)
        if (f.find(part) != std::string::npos) out.push_back(f);
    return out;
}

// Each fault starts on a new indented line, so the text can follow a heading such as "faults:"
// directly. An empty list gives an empty string.
std::string Lines(const std::vector<std::string>& faults) {
    std::string s;
    for (const auto& f : faults) s += "\n  " + f;
    return s;
}

TEST(CheckTest, TheShippedScenesHaveNoFault) {
    // The whole of the shipped data is checked but only lines that mention /scenes/ decide this
    // test. The message prints the complete list, since a scene's fault may have its cause in a
    // fault reported for another file.
    const auto faults = Faults(SKYBEAM_ASSETS_DIR);
    EXPECT_TRUE(Matching(faults, "/scenes/").empty()) << Lines(faults);
}

TEST(CheckTest, TheShippedTemplatesHaveNoFault) {
    const auto faults = Faults(SKYBEAM_ASSETS_DIR);
    EXPECT_TRUE(Matching(faults, "/templates/").empty()) << Lines(faults);
}

// The scenes only tests load stay out of the shipped data, and pass the check beside it
// (they use the shipped templates, so they must keep up with them).
TEST(CheckTest, TheTestScenesAreNotShippedAndHaveNoFault) {
    // Compared by file name alone: a test scene X.json fails if scenes/X.json exists in the
    // shipped assets, whatever the two contain.
    const std::filesystem::path shipped = std::filesystem::path(SKYBEAM_ASSETS_DIR) / "scenes";
    int scenes = 0;
    for (const auto& e : std::filesystem::directory_iterator(testing_support::TestScenesDir())) {
        ++scenes;
        EXPECT_FALSE(std::filesystem::exists(shipped / e.path().filename())) << e.path().filename() << " is shipped";
    }
    // An empty folder would let the loop above pass without comparing anything, so at least one
    // scene must have been seen.
    EXPECT_GT(scenes, 0);
    const play_stage::AssetsCopy withTests(true);
    const auto faults = Faults(withTests.dir());
    // Stricter than the two tests above: no fault may remain anywhere in the copy, not just under
    // one folder.
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

using play_stage::FindNamed;

// One way to spoil the data: a label for the trace, the edit that does it, and the texts that must
// turn up together.
struct Break {
    const char* what;
    // The copy is passed as const because the edit changes files in its folder, not the object
    // itself.
    std::function<void(const play_stage::AssetsCopy&)> edit;
    // Every one of these must be in one new fault line: the file, the object path and
    // the component, and what is wrong.
    std::vector<std::string> expect;
};

// Reads the file, changes the name of the object that FindNamed returns and writes the file back.
// The pointer points into j, so j has to stay alive and the change is made before the write. If
// the name isn't found, the assertion returns from Rename alone: the file stays as it was, the
// failure is recorded, and the calling test runs on.
void Rename(const play_stage::AssetsCopy& a, const std::string& file, const std::string& from, const std::string& to) {
    Json j = a.Read(file);
    Json* o = FindNamed(j, from);
    ASSERT_NE(o, nullptr) << from;
    (*o)["name"] = to;
    a.Write(file, j);
}

// The table only stores the edits; no file is touched until the test calls one with a copy. An
// edit to a template expects its fault under scenes/Level_1.json, because the trouble is reported
// where a level uses the template. To add a case, choose texts that one single line will contain,
// and edit only scenes that the test keeps.
const std::vector<Break> kBreaks = {
    {"the player has no Body",
     [](const play_stage::AssetsCopy& a) { Rename(a, "templates/Player.json", "Body", "Torso"); },
     {"scenes/Level_1.json: Player (PlayerManager)", "\"Body\""}},
    {"the player's Hand is no hand",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("templates/Player.json");
         auto& components = (*FindNamed(j, "Hand"))["components"];
         // Found by type and not by a fixed index, so the case holds if the Hand's components are
         // put in another order.
         for (size_t i = 0; i < components.size(); ++i)
             if (components[i]["type"] == "HandManager") components.erase(i);
         a.Write("templates/Player.json", j);
     },
     {"scenes/Level_1.json: Player (PlayerManager)", "\"Hand\""}},
    {"an island name without a number",
     [](const play_stage::AssetsCopy& a) { Rename(a, "scenes/Level_1.json", "Island_2", "Island_two"); },
     {"scenes/Level_1.json: Level/Ground/Islands/Island_two (IslandManager)", "name"}},
    {"an island without wave 1",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("scenes/Level_2.json");
         for (auto& enemy : (*FindNamed(j, "Island_1"))["children"]) {
             // On a JSON object that isn't const, operator[] adds a null member for a key it
             // lacks. Skipping children without "set" keeps the edit from adding one to them.
             if (!enemy.contains("set")) continue;
             // Walks the values of "set", one block of fields per component. Raising each stated
             // number by one turns wave 1 into wave 2 and wave 2 into wave 3, so no block here
             // still states wave 1 while the later waves stay in sequence.
             for (auto& fields : enemy["set"])
                 if (fields.contains("waveNumber")) fields["waveNumber"] = fields["waveNumber"].get<int>() + 1;
         }
         a.Write("scenes/Level_2.json", j);
     },
     {"scenes/Level_2.json: Level/Ground/Islands/Island_1 (IslandManager)", "wave 1"}},
    {"a path with a stop too few",
     [](const play_stage::AssetsCopy& a) {
         // Dropping the first trigger shortens the list by one, which is why the expected line
         // sets 3 stops against 4 waves. The later triggers move down one index but keep their
         // contents.
         Json j = a.Read("scenes/Level_2.json");
         (*FindNamed(j, "Path"))["components"][0]["triggerGroups"][0]["triggers"].erase(0);
         a.Write("scenes/Level_2.json", j);
     },
     {"scenes/Level_2.json: Path (PathManager)", "triggerGroups", "3 stop(s)", "4 wave(s)"}},
    {"a stop out of order",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("scenes/Level_2.json");
         auto& triggers = (*FindNamed(j, "Path"))["components"][0]["triggerGroups"][0]["triggers"];
         // Only the positions change places; the other members of both triggers stay put. The
         // number of stops is unchanged, so the case tests their order and not their count.
         std::swap(triggers[1]["position"], triggers[2]["position"]);
         a.Write("scenes/Level_2.json", j);
     },
     {"scenes/Level_2.json: Path (PathManager)", "stop 3"}},
    {"an instance of a template that does not exist",
     [](const play_stage::AssetsCopy& a) {
         // The new child names a template for which there is no file, so the expected line gives
         // the path down to Ghost as well as the template's name.
         Json j = a.Read("scenes/Level_1.json");
         (*FindNamed(j, "Island_1"))["children"].push_back({{"template", "NoSuchThing"}, {"name", "Ghost"}});
         a.Write("scenes/Level_1.json", j);
     },
     {"scenes/Level_1.json: Level/Ground/Islands/Island_1/Ghost", "NoSuchThing"}},
    {"a spawner of a prop that does not exist",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("scenes/Level_1.json");
         (*FindNamed(j, "Spawner_1"))["set"]["PropSpawn"]["propPrb"] = "NoSuchProp";
         a.Write("scenes/Level_1.json", j);
     },
     {"scenes/Level_1.json: Level/Ground/Islands/Island_1/Spawner_1", "PropSpawn.propPrb", "NoSuchProp"}},
    {"a fortress chunk held by a fracture kit of its own, whose detaches never reach the fortress",
     [](const play_stage::AssetsCopy& a) {
         // The chunk is altered in the template, but the expected line belongs to Level_1 and
         // names the MainFortress, with Wall_0_0_0 as the offending chunk.
         Json j = a.Read("templates/Fortress.json");
         (*FindNamed(j, "Wall_0_0_0"))["components"].push_back({{"type", "FracturedObject"}});
         a.Write("templates/Fortress.json", j);
     },
     {"scenes/Level_1.json: ", "Fortress (MainFortress)", "another FracturedObject", "Wall_0_0_0"}},
    // A designer's slips, each told with the name meant and left out of play as the
    // game leaves it out.
    {"a field typo on a template instance's set",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("scenes/Level_1.json");
         (*FindNamed(j, "Pikeman_1_2"))["set"]["PikemanManager"] = {{"waveNumbr", 1}};
         a.Write("scenes/Level_1.json", j);
     },
     {"scenes/Level_1.json: Level/Ground/Islands/Island_1/Pikeman_1_2 (PikemanManager.waveNumbr): unknown field; "
      "did you mean \"waveNumber\"?"}},
    {"a key typo on a template instance",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("scenes/Level_1.json");
         Json* p = FindNamed(j, "Pikeman_1_2");
         (*p)["positon"] = (*p)["position"];
         // The value now sits under the misspelt key alone. Leaving the right key in place would
         // make this a stray extra key and not a typo for a missing one.
         p->erase("position");
         a.Write("scenes/Level_1.json", j);
     },
     {"scenes/Level_1.json: Level/Ground/Islands/Island_1/Pikeman_1_2 (positon): unknown key; did you mean \"position\"?"}},
    {"a component type typo",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("scenes/Level_1.json");
         (*FindNamed(j, "Island_1"))["components"][0]["type"] = "IslandManger";
         a.Write("scenes/Level_1.json", j);
     },
     {"scenes/Level_1.json: Level/Ground/Islands/Island_1 (IslandManger): unknown component; did you mean "
      "\"IslandManager\"?"}},
    {"a template name typo",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("scenes/Level_1.json");
         (*FindNamed(j, "Pikeman_1_2"))["template"] = "PikemanEnemi";
         a.Write("scenes/Level_1.json", j);
     },
     {"Pikeman_1_2 (template): no template named \"PikemanEnemi\"; did you mean \"PikemanEnemy\"?"}},
    {"a set block naming a component the instance lacks",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("scenes/Level_1.json");
         (*FindNamed(j, "Pikeman_1_2"))["set"]["PikemanManger"] = {{"waveNumber", 1}};
         a.Write("scenes/Level_1.json", j);
     },
     {"Pikeman_1_2 (set.PikemanManger): unknown component \"PikemanManger\"; did you mean \"PikemanManager\"?"}},
    {"a value of the wrong kind says what it found",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("scenes/Level_1.json");
         (*FindNamed(j, "Pikeman_1_2"))["set"]["PikemanAttack"]["moveSpeed"] = "fast";
         a.Write("scenes/Level_1.json", j);
     },
     {"Pikeman_1_2 (PikemanAttack.moveSpeed): expected a number, found the text \"fast\""}},
    {"a bound call to an operation that does not exist",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("scenes/Level_1.json");
         (*FindNamed(j, "Path"))["components"][0]["triggerGroups"][0]["triggers"][0]["onCross"][0]["method"] = "PathReched";
         a.Write("scenes/Level_1.json", j);
     },
     {"scenes/Level_1.json: Path (SplineComputer.triggerGroups.triggers.onCross)",
      "PlayerManager has no operation \"PathReched\"; did you mean \"PathReached\"?"}},
    {"a text the HUD names that the language lacks",
     [](const play_stage::AssetsCopy& a) {
         std::ifstream in(a / "languages/English.xml");
         std::stringstream s;
         s << in.rdbuf();
         std::string text = s.str();
         // Has to match the shipped line to the letter, with its indent and line end. If it
         // doesn't, find gives npos and erase throws std::out_of_range, so a reworded entry stops
         // the test instead of leaving the text unbroken.
         const std::string hold = "  <Text key=\"hold\">Hold to lift</Text>\n";
         text.erase(text.find(hold), hold.size());
         // The temporary stream is closed at the end of the statement, so the new text is on disk
         // before the checker reads it. The old text was read in full beforehand, as opening the
         // file for writing empties it.
         std::ofstream(a / "languages/English.xml") << text;
     },
     {"languages/English.xml: no text for the key \"hold\", which ", "(HudHint.holdKey) names"}},
    {"a level the loop never reaches",
     [](const play_stage::AssetsCopy& a) { std::filesystem::copy_file(a / "scenes/Level_2.json", a / "scenes/Level_99.json"); },
     {"scenes/Level_99.json: never played: the start scene's LevelManager.cycle ends at "}},
    {"an archer too high for the hand's tilt",
     [](const play_stage::AssetsCopy& a) {
         // Lofty is put at height 16 and given to wave 1, so the expected line can name the
         // archer, the wave and the tilt as the reason.
         Json j = a.Read("scenes/Level_1.json");
         (*FindNamed(j, "Island_2"))["children"].push_back(
             {{"template", "ArcherEnemy"}, {"name", "Lofty"}, {"position", {0.0, 16.0, 14.0}},
              {"set", {{"ArcherManager", {{"waveNumber", 1}}}}}});
         a.Write("scenes/Level_1.json", j);
     },
     {"scenes/Level_1.json: Level/Ground/Islands/Island_2 (IslandManager)", "Lofty cannot be reached", "wave 1", "tilt"}},
    {"an archer off the side of the screen",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("scenes/Level_1.json");
         (*FindNamed(j, "Archer_1_1"))["position"] = {-8.0, 3.02, 14.0};
         a.Write("scenes/Level_1.json", j);
     },
     {"scenes/Level_1.json: Level/Ground/Islands/Island_2 (IslandManager)", "Archer_1_1 cannot be reached", "off the screen"}},
    {"a fortress out of the hand's reach",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("scenes/Level_1.json");
         Json* island = FindNamed(j, "Island_2");
         // The fortress is picked by name among the island's direct children, with "" standing in
         // where a child has no name. Only the second coordinate, its height, is changed; the
         // other two keep it where the level has it.
         for (auto& c : (*island)["children"])
             if (c.value("name", "") == "Fortress") c["position"][1] = 14.0;
         a.Write("scenes/Level_1.json", j);
     },
     {"scenes/Level_1.json: Level/Ground/Islands/Island_2 (IslandManager)", "the fortress cannot be brought down"}},
    {"an arrow shot on a layer the project does not have",
     [](const play_stage::AssetsCopy& a) {
         Json j = a.Read("scenes/Level_1.json");
         (*FindNamed(j, "Island_1"))["children"].push_back(
             {{"template", "Arrow"}, {"name", "Stray"}, {"set", {{"ArrowManager", {{"shotLayer", "NoSuchLayer"}}}}}});
         a.Write("scenes/Level_1.json", j);
     },
     {"scenes/Level_1.json: Level/Ground/Islands/Island_1/Stray (ArrowManager)", "shotLayer", "NoSuchLayer"}},
};

// Each way of breaking the data adds its own fault, naming the file, the object and
// what is wrong, to whatever the unbroken data reported.
TEST(CheckTest, EachBrokenCopyReportsItsFault) {
    // Three scenes are enough and keep the checks short.
    auto trim = [](const play_stage::AssetsCopy& a) { play_stage::KeepScenes(a, {"StartScene", "Level_1", "Level_2"}); };
    // The baseline is trimmed exactly like the broken copies. With another set of scenes, faults
    // about the scenes themselves would differ and look like results of an edit.
    play_stage::AssetsCopy clean;
    trim(clean);
    std::vector<std::string> before = Faults(clean.dir());
    // The lines begin with the folder of the copy, which differs between copies. Cutting off that
    // many characters leaves, for example, "/scenes/Level_1.json: ...", so equal faults from two
    // copies compare equal.
    for (auto& f : before) f = f.substr(clean.dir().string().size());

    for (const Break& b : kBreaks) {
        SCOPED_TRACE(b.what);
        play_stage::AssetsCopy copy;
        trim(copy);
        b.edit(copy);
        std::vector<std::string> fresh;
        for (std::string f : Faults(copy.dir())) {
            f = f.substr(copy.dir().string().size());
            // A fault counts as new only if its whole text is missing from the baseline, so a
            // fault the data had before the edit can't satisfy a case.
            if (std::find(before.begin(), before.end(), f) == before.end()) fresh.push_back(f);
        }
        // One line must hold all the parts, in any order. Parts spread over two faults don't
        // count, since neither line would tell a designer the place and the trouble together.
        const bool found = std::any_of(fresh.begin(), fresh.end(), [&](const std::string& f) {
            return std::all_of(b.expect.begin(), b.expect.end(), [&](const std::string& part) { return f.find(part) != std::string::npos; });
        });
        EXPECT_TRUE(found) << "new faults:" << Lines(fresh);
    }
}

// Takes the first component of type `type` off whatever object carries it in `file`;
// false when none does.
bool RemoveComponent(const play_stage::AssetsCopy& a, const std::string& file, const std::string& type) {
    Json j = a.Read(file);
    // A std::function, because the lambda calls itself by name. It looks at an object's own
    // components first, then goes down into its members or elements, and stops at the first hit.
    // It works on references, so the erase changes j itself.
    std::function<bool(Json&)> take = [&](Json& o) {
        if (o.is_object() && o.contains("components")) {
            auto& cs = o["components"];
            // Returns straight after the erase, so the loop never goes on over the shifted array
            // and one component at most is removed.
            for (size_t i = 0; i < cs.size(); ++i)
                if (cs[i].value("type", "") == type) return cs.erase(i), true;
        }
        if (o.is_object() || o.is_array())
            for (auto& c : o)
                if (take(c)) return true;
        return false;
    };
    // Nothing is written when the type isn't found, so the caller's ASSERT_TRUE fails on an
    // unchanged file.
    if (!take(j)) return false;
    a.Write(file, j);
    return true;
}

// Without any one of the services the game needs, the game plays on but wrongly (no
// GameData: level 1 for ever). Each absence is a fault that names the scene that
// should bring the service and the service; so is a service that a level load takes away.
TEST(CheckTest, EveryMissingServiceIsAFault) {
    struct Case {
        std::string file;     // where the service is taken out
        std::string service;  // the component type
        std::string scene;    // the scene the fault names
    };
    // The file edited and the scene blamed are separate fields because they can differ: the camera
    // components are taken out of templates/CameraRig.json, yet the fault is expected under
    // scenes/Level_1.json.
    std::vector<Case> cases;
    for (const char* s : {"GameMaster", "SoundsManager", "SceneSingletons", "GameManager", "GameInteractions",
                          "LevelManager", "GameData", "GameParameters", "GameElements", "GameColors",
                          "GameCalculations", "SlowMotion", "LocalizationManager", "GameBlack"})
        cases.push_back({"scenes/StartScene.json", s, "scenes/StartScene.json"});
    cases.push_back({"scenes/Level_1.json", "IslandsGroups", "scenes/Level_1.json"});
    cases.push_back({"scenes/Level_2.json", "PathManager", "scenes/Level_2.json"});
    for (const char* s : {"CameraBase", "CameraMove", "CameraShake"})
        cases.push_back({"templates/CameraRig.json", s, "scenes/Level_1.json"});

    auto trim = [](const play_stage::AssetsCopy& a) { play_stage::KeepScenes(a, {"StartScene", "Level_1", "Level_2"}); };
    play_stage::AssetsCopy clean;
    trim(clean);
    const auto cleanFaults = Faults(clean.dir());
    // The cases below search all the faults of their copy, not just new ones. This check shows
    // that no service is reported as missing before anything is taken out.
    EXPECT_TRUE(Matching(cleanFaults, "a service the game needs").empty()) << Lines(cleanFaults);

    // Applies one edit to a new trimmed copy and wants one fault line with all the parts. An
    // ASSERT inside an edit returns only from that edit, so the check still runs and may add a
    // second failure.
    auto expectOne = [&](const std::string& what, const std::function<void(const play_stage::AssetsCopy&)>& edit,
                         const std::vector<std::string>& parts) {
        SCOPED_TRACE(what);
        play_stage::AssetsCopy copy;
        trim(copy);
        edit(copy);
        std::vector<std::string> faults;
        for (const std::string& f : Faults(copy.dir())) faults.push_back(f.substr(copy.dir().string().size()));
        const bool found = std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            return std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return f.find(p) != std::string::npos; });
        });
        EXPECT_TRUE(found) << "faults:" << Lines(faults);
    };
    // The comma after the service closes the name: the text sought is, for instance,
    // "scenes/StartScene.json: no GameData,", which a longer name beginning with GameData would
    // not match.
    for (const Case& c : cases)
        expectOne(c.service + " taken out of " + c.file,
                  [&](const play_stage::AssetsCopy& a) { ASSERT_TRUE(RemoveComponent(a, c.file, c.service)); },
                  {c.scene + ": no " + c.service + ","});

    // GameData on an object of its own in the start scene: gone with the first level load.
    expectOne("GameData off the persistent object",
              [](const play_stage::AssetsCopy& a) {
                  // The original has to go first; otherwise the start scene would hold two
                  // GameData components and the one on the persistent object would still be there.
                  ASSERT_TRUE(RemoveComponent(a, "scenes/StartScene.json", "GameData"));
                  Json j = a.Read("scenes/StartScene.json");
                  // Json::array is spelled out because a braced list of string pairs is turned
                  // into an object, while "components" has to be a list.
                  j["objects"].push_back({{"name", "Data"}, {"components", Json::array({{{"type", "GameData"}}})}});
                  a.Write("scenes/StartScene.json", j);
              },
              {"scenes/StartScene.json: GameData does not outlive a level load"});
}

// A file that does not parse is one fault with its line and column, and nothing that
// only follows from it: the scene is not checked further (its missing services would all
// be "missing"), nor what relies on a broken template.
TEST(CheckTest, ASyntaxErrorIsTheOneFaultOfItsFileAndOfWhatReliesOnIt) {
    struct Case {
        const char* what;
        const char* file;
        std::string expect;     // the fault, past the copy's folder
        std::string blocked;    // a file the summary says was not checked
    };
    const Case cases[] = {
        {"a comma after a scene's last member", "scenes/Level_2.json",
         "/scenes/Level_2.json:4:1: syntax error while parsing object key - unexpected '}'; expected string literal "
         "(a comma before '}': nothing may follow the last one)",
         "scenes/Level_2"},
        {"a comma after a template's last member, which every level instances", "templates/Crate.json",
         "/templates/Crate.json:4:1: syntax error", "scenes/Level_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Left untrimmed, so the single fault asked for below must hold with all the scenes in
        // place.
        play_stage::AssetsCopy copy;
        // The closing brace is the first character of the fourth line, after the comma that ends
        // the third: hence the 4:1 in the expected texts.
        std::ofstream(copy / c.file) << "{\n  \"objects\": [],\n  \"comment\": \"x\",\n}\n";
        testing::internal::CaptureStdout();
        const auto faults = Faults(copy.dir());
        // Fetched before any assertion, because this call also ends the capture. Returning early
        // with it still on would swallow the output that follows.
        const std::string printed = testing::internal::GetCapturedStdout();
        // Fatal, since faults[0] is read next. Exactly one fault also proves that the broken file
        // brought no further ones with it.
        ASSERT_EQ(faults.size(), 1u) << Lines(faults);
        // Compares only as many characters as the case gives, so the template case can stop at
        // "syntax error" and leave the parser's wording open.
        EXPECT_EQ(faults[0].substr(copy.dir().string().size(), c.expect.size()), c.expect) << faults[0];
        EXPECT_NE(printed.find("not checked past a syntax error"), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.blocked), std::string::npos) << printed;
    }
}

} // namespace check_test
