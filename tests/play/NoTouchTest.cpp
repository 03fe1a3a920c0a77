#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlayStage.h"
#include "engine/report/ProgressionReport.h"
#include "game/enemies/PikemanCheck.h"
#include "game/enemies/PikemanManager.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerManager.h"

using namespace engine;

namespace no_touch_test {

// Nobody touches the screen: a pikeman of level 1 reaches the character and fails the
// level, the stored level stays 1, and level 1 loads and plays again.
TEST(NoTouchTest, APikemanFailsLevelOneAndItLoadsAgain) {
    auto world = play_stage::GameWorld(1);
    std::vector<std::string> scenes;
    world->sceneLoaded().Add(HandlerId{&scenes, {}}, [&](const Scene& s, LoadSceneMode) { scenes.push_back(s.name); });

    // At the moment of the failure, the pikeman that caused it stands within its radius.
    int failures = 0;
    bool byPikeman = false;
    game::GameManager::LevelFailed.Add(HandlerId{&failures, {}}, [&] {
        ++failures;
        game::PlayerManager* player = game::Fast::player();
        ASSERT_NE(player, nullptr);
        std::vector<game::PikemanManager*> pikemen;
        for (SceneObject* root : world->RootObjects()) root->GetComponentsInChildren(pikemen);
        for (game::PikemanManager* p : pikemen) {
            const auto* check = p->GetComponent<game::PikemanCheck>();
            const glm::vec2 d = p->PositionXZ() - player->PositionXZ();
            if (p->OnAttack && !p->IsFailed && check && glm::length(d) <= check->failRadius) byPikeman = true;
        }
    });

    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] { return failures > 0; }, 60 * 60 * 2));
    EXPECT_TRUE(byPikeman);
    EXPECT_EQ(PlayerPrefs::Current()->GetInt("level"), 1);

    // The fade to black, then level 1 again, playing.
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] { return scenes.size() >= 3 && game::Fast::GamePlaying(); }, 60 * 5));
    EXPECT_EQ(scenes, (std::vector<std::string>{"StartScene", "Level_1", "Level_1"}));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(game::Fast::Level(), 1);

    std::vector<std::pair<ProgressionStatus, std::string>> reports;
    for (const auto& r : ProgressionReport::Current()->Reports()) reports.push_back({r.status, r.text});
    EXPECT_EQ(reports, (std::vector<std::pair<ProgressionStatus, std::string>>{{ProgressionStatus::Start, "Level 1"},
                                                                               {ProgressionStatus::Fail, "Level 1"},
                                                                               {ProgressionStatus::Start, "Level 1"}}));
    world->Shutdown();
}

// With nobody at the screen every shipped level is lost within a minute: the archers'
// arrows leave the pikemen standing, and the pikemen run at the character on their feet.
TEST(NoTouchTest, EveryLevelFailsWithinAMinute) {
    for (int level = 1; std::filesystem::exists(std::filesystem::path(SKYBEAM_ASSETS_DIR) / "scenes" /
                                                ("Level_" + std::to_string(level) + ".json"));
         ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto world = play_stage::GameWorld(level);
        int failures = 0;
        game::GameManager::LevelFailed.Add(HandlerId{&failures, {}}, [&] { ++failures; });
        ASSERT_TRUE(world->LoadSceneNow("StartScene"));
        EXPECT_TRUE(play_stage::RunUntil(*world, [&] { return failures > 0; }, 60 * 60));
        EXPECT_EQ(game::Fast::Level(), level);
        world->Shutdown();
    }
}

} // namespace no_touch_test
