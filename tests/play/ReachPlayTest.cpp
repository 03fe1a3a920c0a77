/*
 * Plays levels 1, 3 and 8 with the built-in player and judges the view at the start of each fight.
 * The loop steps the world frame by frame and watches for the hand turning active. On that frame
 * it projects the standing enemies of the current wave through the main camera and asks the hand
 * whether it can aim at each. The screen's size and ratio are static state, set before the start
 * scene loads and reset after the world shuts down.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlayStage.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/UIImage.h"
#include "toolkit/ext/GameObjectExt.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/enemies/EnemyManager.h"
#include "game/flow/GameManager.h"
#include "game/islands/IslandManager.h"
#include "game/islands/IslandReach.h"
#include "game/player/BeamCast.h"
#include "game/player/DirectHand.h"
#include "game/player/HandManager.h"
#include "game/player/PlayerManager.h"

using namespace engine;

namespace reach_play_test {

// The level check judges each stop from the level's data; played, on the phone-shaped
// screen it judges for, every enemy of every fight is indeed on the screen, below the
// top bar, and within the hand's limits from where the beam really starts. (The shipped
// levels pass the check: CheckTest.)
TEST(ReachPlayTest, EveryEnemyOfEveryFightCanBeSeenAndAimedAt) {
    for (int level : {1, 3, 8}) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto world = play_stage::GameWorld(level, {}, 2);
        world->SetInputSource(std::make_unique<game::AutoPlayer>(1.f, 2));
        Screen::SetSize(static_cast<int>(game::IslandReach::kScreenWidth), static_cast<int>(game::IslandReach::kScreenHeight));
        // With this ratio, kLayoutHeight layout units span the full screen height.
        Screen::SetPixelRatio(game::IslandReach::kScreenHeight / UIElement::kLayoutHeight);
        ASSERT_TRUE(world->LoadSceneNow("StartScene"));
        float topBar = 0.f;  // of the screen's height, as the HUD's top bar covers it
        // The rect's y is the bar's lower edge, counted up from the bottom: at 80% of the height,
        // topBar becomes 0.2 and enemies must stay below 0.8. With no bar found, topBar keeps its
        // old value, so a first miss leaves 0 and fails the assertion below.
        auto measureTopBar = [&] {
            for (SceneObject* root : world->RootObjects())
                for (SceneObject* o : toolkit::GameObjectExt::GetAllChildren(root))
                    if (o->name() == "TopBar")
                        if (const auto* bar = o->GetComponent<UIImage>())
                            topBar = 1.f - bar->ScreenRect().y / game::IslandReach::kScreenHeight;
        };
        int fights = 0;
        bool was = false;
        // The cap of 9000 frames ends a run that gets stuck, which the IsFinished check after the
        // loop then reports.
        for (int f = 0; f < 60 * 150 && !game::GameManager::Instance->IsFinished(); ++f) {
            world->RunFrame();
            game::GameManager* gm = game::GameManager::Instance;
            auto* player = gm->Player.get();
            auto* hand = player ? player->Hand() : nullptr;
            const bool now = hand && hand->IsActive;
            // Only the change from inactive to active counts: a hand seen as off, on, on, off, on
            // makes two fights.
            if (now && !was) {
                ++fights;
                measureTopBar();
                ASSERT_GT(topBar, 0.1f) << "the HUD's top bar, as a 1.5x phone shows it";
                auto* island = gm->CurrentIsland();
                const Camera* cam = Camera::main();
                ASSERT_NE(cam, nullptr);
                for (const auto& e : island->EnemiesWaves[static_cast<size_t>(island->CurrentWave)]) {
                    if (!e || e->IsFailed) continue;
                    const Vector3 middle = e->transform().position() + Vector3(0.f, game::IslandReach::kBodyHeight, 0.f);
                    const Vector3 s = cam->WorldToScreenPoint(middle);
                    const float x = s.x / game::IslandReach::kScreenWidth, y = s.y / game::IslandReach::kScreenHeight;
                    EXPECT_TRUE(x > 0.f && x < 1.f && y > 0.f && y < 1.f - topBar)
                        << e->gameObject().name() << " at " << x << ", " << y << " on island " << island->Number;
                    EXPECT_TRUE(hand->CanAimAt(middle)) << e->gameObject().name() << " on island " << island->Number;
                }
            }
            was = now;
        }
        EXPECT_TRUE(game::GameManager::Instance->IsFinished());
        // Without a minimum, a run in which the hand never turned active would pass with no enemy
        // checked.
        EXPECT_GE(fights, 3);
        world->Shutdown();
        Screen::Reset();
    }
}

} // namespace reach_play_test
