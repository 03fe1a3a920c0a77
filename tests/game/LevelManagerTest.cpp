/*
 * Checks how a level number becomes a scene number, first over a table of cycles and then through
 * a real scene load, and last how a bad cycle is reported. Each test gets a fresh world with one
 * LevelManager and sets the cycle itself before asking anything of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/GameData.h"
#include "game/flow/LevelManager.h"

using namespace engine;
using game::LevelManager;

namespace level_manager_test {

class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("scenes/Level_2.json", R"({"objects": [{"name": "Two"}]})");
        world = testing_support::MakeWorld(assets.dir());
        levels = SceneObject::Create("Levels")->AddComponent<LevelManager>();
    }
    // Declared before the world, so it is destroyed after it.
    testing_support::TempAssets assets;
    std::unique_ptr<World> world;
    LevelManager* levels = nullptr;
};

TEST_F(LevelManagerTest, LevelsPastTheLastSceneRepeatTheCycle) {
    struct Case {
        int start, end;
        std::vector<std::pair<int, int>> levelToScene;
    };
    // With cycle 3 to 10, eight scenes repeat: level 11 goes back to scene 3, not 1, and so do 19
    // and 27.
    const std::vector<Case> cases = {
        {3, 10, {{1, 1}, {2, 2}, {10, 10}, {11, 3}, {12, 4}, {18, 10}, {19, 3}, {26, 10}, {27, 3}}},
        {1, 5, {{5, 5}, {6, 1}, {7, 2}, {10, 5}, {11, 1}, {18, 3}}},
        {5, 5, {{5, 5}, {6, 5}, {27, 5}}},
        // Outside the data model: no cycling, the last scene repeats.
        {4, 2, {{2, 2}, {3, 2}, {9, 2}}},
        {0, 3, {{3, 3}, {4, 3}}},
        // A broken stored level plays the first scene.
        {1, 3, {{0, 1}, {-4, 1}}},
    };
    for (const Case& c : cases) {
        levels->cycle = {c.start, c.end};
        for (auto [level, scene] : c.levelToScene)
            EXPECT_EQ(levels->SceneNumberOf(level), scene)
                << "cycle (" << c.start << ", " << c.end << "), level " << level;
    }
}

TEST_F(LevelManagerTest, LoadLevelRequestsTheSceneOfTheCachedLevel) {
    PlayerPrefs::Current()->SetInt("level", 5);
    SceneObject::Create("Data")->AddComponent<game::GameData>();
    // Level 5 is two past the end of this cycle, so it wraps to scene 2, which SetUp wrote.
    levels->cycle = {1, 3};
    EXPECT_EQ(levels->GetSceneNumber(), 2);
    levels->LoadLevel();
    // The requested load takes effect while this frame runs.
    world->RunFrame();
    EXPECT_EQ(world->activeScene().name, "Level_2");
}

TEST_F(LevelManagerTest, CycleOutsideTheDataModelIsReported) {
    std::vector<std::string> faults;
    levels->cycle = {1, 3};
    levels->ConfigurationFaults(faults);
    // The list is reused below, so it must be empty here for the single fault to belong to the
    // second cycle.
    EXPECT_TRUE(faults.empty());
    levels->cycle = {4, 2};
    levels->ConfigurationFaults(faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("cycle"), std::string::npos);
}

} // namespace level_manager_test
