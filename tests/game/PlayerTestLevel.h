#pragma once
// The test level "TestRunner" (tests/scenes, in a copy of the assets) loaded into a fresh
// world: a straight path of 60 units along +z with stops at the fractions 0.3 and 0.7,
// the player and the camera rig. The level has a game manager but no level manager or
// islands; the fixture sets the state to playing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AssetsCopy.h"
#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/world/World.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "game/camera/CameraMove.h"
#include "game/camera/CameraWalk.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"
#include "game/player/BeamCast.h"
#include "game/player/DirectHand.h"
#include "game/player/HandManager.h"
#include "game/player/HandPivot.h"
#include "game/player/PathManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/ShowHand.h"

namespace player_test_level {

class RunnerLevel : public ::testing::Test {
protected:
    void SetUp() override {
        world = testing_support::MakeWorld(assets.dir());
        engine::Random::Seed(7);
        std::vector<engine::LoadError> faults;
        ASSERT_TRUE(world->LoadSceneNow("TestRunner", &faults, true));
        for (const auto& f : faults) ADD_FAILURE() << f.ToString();
        for (const auto& line : engine::Log::Lines()) ASSERT_EQ(line.level, engine::LogLevel::Info) << line.text;
        world->RunFrame();  // the game manager's first frame sets it inactive
        ASSERT_NE(game::GameManager::Instance, nullptr);
        // A level without islands would finish two seconds after loading; the manager's
        // own clean drops that, and the tests play on.
        game::GameManager::Instance->Clean();
        game::GameManager::Instance->SetState(game::GameState::Playing);

        player = game::Fast::player();
        ASSERT_NE(player, nullptr);
        movement = player->movement.get();
        follower = player->GetComponent<engine::SplineFollower>();
        hand = player->Hand();
        ASSERT_NE(movement, nullptr);
        ASSERT_NE(follower, nullptr);
        ASSERT_NE(hand, nullptr);
        show = hand->show.get();
        direct = hand->direct.get();
        beam = hand->beam.get();
        pivot = hand->Pivot.get();
        ASSERT_NE(show, nullptr);
        ASSERT_NE(direct, nullptr);
        ASSERT_NE(beam, nullptr);
        ASSERT_NE(pivot, nullptr);
        cam = game::Fast::camMove();
        ASSERT_NE(cam, nullptr);
    }

    void TearDown() override { world.reset(); }

    // Frames of 1/60 s until `seconds` have passed.
    void RunSeconds(float seconds) { world->RunFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    // The hand slid in and taking input, as after the camera reached the fight framing.
    void ShowHandNow() {
        player->CameraOnFight();
        RunSeconds(show->showTime + 0.1f);
        ASSERT_TRUE(hand->IsActive);
    }

    engine::SplineComputer* pathSpline() const { return game::Fast::path()->SplineComp.get(); }

    const testing_support::AssetsCopy assets{true};
    std::unique_ptr<engine::World> world;
    game::PlayerManager* player = nullptr;
    game::PlayerMovement* movement = nullptr;
    engine::SplineFollower* follower = nullptr;
    game::HandManager* hand = nullptr;
    game::ShowHand* show = nullptr;
    game::DirectHand* direct = nullptr;
    game::BeamCast* beam = nullptr;
    game::HandPivot* pivot = nullptr;
    game::CameraMove* cam = nullptr;
};

} // namespace player_test_level
