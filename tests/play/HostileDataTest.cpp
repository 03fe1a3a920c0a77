// Level and start-scene edits that reach the engine's awkward lifetimes from data alone,
// with the shipped templates: a prop spawner that destroys, at once, a child still
// waiting to start; duplicate persistent services that take their objects out at once
// while a loader awakens them. Each is checked as the game runs it and as the checker
// loads it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlayStage.h"
#include "app/Checker.h"
#include "game/core/Fast.h"
#include "game/flow/GameMaster.h"
#include "game/services/SoundsManager.h"
#include "game/islands/PropSpawn.h"

namespace hostile_data_test {

using Json = nlohmann::ordered_json;
using play_stage::AssetsCopy;
using play_stage::FindNamed;

void AddToIsland(const AssetsCopy& a, Json entry) {
    Json j = a.Read("scenes/Level_1.json");
    (*FindNamed(j, "Island_1"))["children"].push_back(std::move(entry));
    a.Write("scenes/Level_1.json", j);
}

Json SecondSoundsManager() {
    return Json::parse(R"({"name": "MoreSounds", "components": [
        {"type": "AudioSource"}, {"type": "GameSounds"}, {"type": "SoundsManager"}]})");
}

struct Case {
    const char* what;
    std::function<void(const AssetsCopy&)> edit;
    std::vector<std::string> faults;  // what the check reports, each a part of one line
};

const std::vector<Case> kCases = {
    {"a crate that is a prop spawner, its top band's renderer disabled",
     [](const AssetsCopy& a) {
         AddToIsland(a, Json::parse(R"({"template": "Crate", "name": "SpawningCrate", "position": [0.2, 0.5, 3],
             "set": {"Band.Top:MeshRenderer": {"enabled": false}},
             "components": [{"type": "PropSpawn", "propPrb": "Crate", "spawnHeight": 1, "checkRadius": 0.3, "spawnDelay": 1}]})"));
     },
     {}},
    // A spawner in the start scene, loaded before the first frame: its Start destroys the
    // marker at once while the duplicate's own destruction of it is still to come.
    {"a second sound service under a prop spawner's marker in the start scene",
     [](const AssetsCopy& a) {
         Json j = a.Read("scenes/StartScene.json");
         Json spawner = Json::parse(R"({"name": "OddSpawner",
             "components": [{"type": "PropSpawn", "propPrb": "Crate", "spawnHeight": 0.5, "checkRadius": 0.6, "spawnDelay": 3}],
             "children": [{"name": "Marker", "children": []}]})");
         spawner["children"][0]["children"].push_back(SecondSoundsManager());
         j["objects"].push_back(spawner);
         a.Write("scenes/StartScene.json", j);
     },
     {}},
    {"a second sound service as a prop spawner's marker in the start scene",
     [](const AssetsCopy& a) {
         Json j = a.Read("scenes/StartScene.json");
         Json spawner = Json::parse(R"({"name": "OddSpawner",
             "components": [{"type": "PropSpawn", "propPrb": "Crate", "spawnHeight": 0.5, "checkRadius": 0.6, "spawnDelay": 3}]})");
         spawner["children"].push_back(SecondSoundsManager());
         j["objects"].push_back(spawner);
         a.Write("scenes/StartScene.json", j);
     },
     // Its Awake takes the marker out at once: the spawner is left without one.
     {"StartScene.json", "OddSpawner", "PropSpawn", "a prop spawner needs a placeholder child"}},
    {"a second GameMaster in the start scene",
     [](const AssetsCopy& a) {
         Json j = a.Read("scenes/StartScene.json");
         j["objects"].push_back(Json::parse(R"({"name": "GameMaster2", "components": [{"type": "GameMaster", "editorVersion": 2}],
             "children": [{"name": "Beneath", "components": [{"type": "AudioSource"}]}]})"));
         a.Write("scenes/StartScene.json", j);
     },
     {}},
};

TEST(HostileDataTest, EachPlaysOnAndIsCheckedWithoutAFault) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AssetsCopy copy;
        c.edit(copy);

        app::Checker checker(copy.dir());
        checker.Run();
        std::string lines;
        for (const auto& f : checker.faults()) lines += "\n  " + f;
        if (c.faults.empty()) {
            EXPECT_TRUE(checker.faults().empty()) << lines;
        } else {
            ASSERT_EQ(checker.faults().size(), 1u) << lines;
            for (const auto& part : c.faults) EXPECT_NE(checker.faults()[0].find(part), std::string::npos) << lines;
        }

        auto world = play_stage::GameWorld(1, copy.dir());
        ASSERT_TRUE(world->LoadSceneNow("StartScene"));
        engine::Ref<game::GameMaster> master(game::GameMaster::Instance);
        engine::Ref<game::SoundsManager> sounds(game::SoundsManager::Instance);
        ASSERT_TRUE(master && sounds);
        ASSERT_TRUE(play_stage::RunUntil(*world, [] { return game::Fast::GamePlaying(); }, 600));
        world->RunFrames(600);  // ten seconds of play: spawners spawn, the first island fights
        EXPECT_EQ(world->CheckLifetimes(), "");
        EXPECT_EQ(game::GameMaster::Instance, master.get());
        EXPECT_EQ(game::SoundsManager::Instance, sounds.get());
        EXPECT_EQ(world->FindByPath("GameMaster2"), nullptr);
        EXPECT_EQ(world->activeScene().name, "Level_1");
        world->Shutdown();
    }
}

// Templates that make copies of themselves through spawners, alone or through includes,
// are faults of the check, each named by the file, the place where its path leaves it and
// the path; a template that spawns another without a way back is none.
TEST(HostileDataTest, ATemplateThatSpawnsItselfByAnyPathIsAFault) {
    struct Cycle {
        const char* what;
        std::function<void(const AssetsCopy&)> edit;
        std::vector<std::vector<std::string>> faults;  // per line, the parts it holds
    };
    const auto spawnsCrate = [](const AssetsCopy& a, const std::string& file) {
        Json j = a.Read(file);
        j["components"].push_back(Json::parse(R"({"type": "PropSpawn", "propPrb": "Crate", "spawnHeight": 1})"));
        a.Write(file, j);
    };
    const std::vector<Cycle> cases = {
        {"the crate spawns crates", [&](const AssetsCopy& a) { spawnsCrate(a, "templates/Crate.json"); },
         {{"templates/Crate.json", "Crate (PropSpawn.propPrb)", "template \"Crate\" makes copies of itself",
           "(Crate > (PropSpawn.propPrb) Crate)"}}},
        {"the barrel spawns crates, which include a barrel",
         [&](const AssetsCopy& a) {
             spawnsCrate(a, "templates/Barrel.json");
             Json crate = a.Read("templates/Crate.json");
             crate["children"].push_back(Json::parse(R"({"template": "Barrel", "name": "Inside"})"));
             a.Write("templates/Crate.json", crate);
         },
         {{"templates/Barrel.json", "Barrel > (PropSpawn.propPrb) Crate > Barrel"},
          {"templates/Crate.json", "Crate/Inside (template)", "Crate > Barrel > (PropSpawn.propPrb) Crate"}}},
        {"the barrel spawns crates, and that is all", [&](const AssetsCopy& a) { spawnsCrate(a, "templates/Barrel.json"); }, {}},
    };
    for (const Cycle& c : cases) {
        SCOPED_TRACE(c.what);
        AssetsCopy copy;
        play_stage::KeepScenes(copy, {"StartScene"});
        c.edit(copy);
        app::Checker checker(copy.dir());
        checker.Run();
        std::vector<std::string> cycles;
        for (const auto& f : checker.faults())
            if (f.find("makes copies of itself") != std::string::npos) cycles.push_back(f);
        std::string lines;
        for (const auto& f : checker.faults()) lines += "\n  " + f;
        ASSERT_EQ(cycles.size(), c.faults.size()) << lines;
        for (size_t i = 0; i < cycles.size(); ++i)
            for (const auto& part : c.faults[i]) EXPECT_NE(cycles[i].find(part), std::string::npos) << part << lines;
    }
}

} // namespace hostile_data_test
