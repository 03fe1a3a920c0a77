#include <gtest/gtest.h>

#include "TestWorld.h"
#include "game/flow/GameBlack.h"
#include "game/flow/GameManager.h"

using namespace engine;
using game::GameBlack;
using game::GameManager;

namespace game_black_test {

// A manager with no level manager: each completed fade to black shows up as one
// SceneEnded (BlackWasShown starts a new level, which ends this scene).
class GameBlackTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("scenes/Fade.json", R"({"objects": [
            {"name": "Manager", "components": [{"type": "GameManager"}]},
            {"name": "Black", "components": [
                {"type": "UIImage", "color": [0.1, 0.2, 0.3, 0]},
                {"type": "GameBlack", "showDelay": 0.5, "showTime": 1.0, "hideTime": 0.5}]}
        ]})");
        world = testing_support::MakeWorld(assets.dir());
        ASSERT_TRUE(world->LoadSceneNow("Fade"));
        world->RunFrame();
        // The manager took "Fade" for a level and scheduled its finish; as finished
        // already, that finish does nothing.
        GameManager::Instance->SetState(game::GameState::Finished);
        GameManager::SceneEnded.Add(HandlerId{this, {}}, [this] { ++shown; });
        black = GameBlack::Instance;
        ASSERT_NE(black, nullptr);
    }
    testing_support::TempAssets assets;
    std::unique_ptr<World> world;
    GameBlack* black = nullptr;
    int shown = 0;
};

TEST_F(GameBlackTest, OpensWithAFadeFromBlackKeepingTheImageColour) {
    EXPECT_GT(black->Alpha(), 0.99f);
    EXPECT_LT(black->Alpha(), 1.f);
    world->RunFrames(30);
    EXPECT_FLOAT_EQ(black->Alpha(), 0.f);
    const Color c = black->Color();
    EXPECT_FLOAT_EQ(c.r, 0.1f);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    EXPECT_FLOAT_EQ(c.b, 0.3f);
}

TEST_F(GameBlackTest, SecondShowReplacesTheFirstAndReportsOnceAfterItsOwnTime) {
    black->ShowBlack();
    world->RunFrames(60);  // the first fade is half way
    EXPECT_GT(black->Alpha(), 0.f);
    black->ShowBlack();
    world->RunFrames(88);
    EXPECT_EQ(shown, 0);
    world->RunFrames(4);  // delay 0.5 + fade 1.0 after the second call
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(black->Alpha(), 1.f);
    world->RunFrames(200);
    EXPECT_EQ(shown, 1);
}

TEST_F(GameBlackTest, HideOnAClearScreenStillFadesFromBlack) {
    world->RunFrames(30);
    ASSERT_FLOAT_EQ(black->Alpha(), 0.f);
    black->HideBlack();
    world->RunFrame();
    EXPECT_GT(black->Alpha(), 0.99f);
    world->RunFrames(30);
    EXPECT_FLOAT_EQ(black->Alpha(), 0.f);
}

TEST_F(GameBlackTest, ResetStopsTheFadeAndLeavesTheScreenBlack) {
    black->ShowBlack();
    world->RunFrames(50);
    black->Reset();
    EXPECT_FLOAT_EQ(black->Alpha(), 1.f);
    world->RunFrames(200);
    EXPECT_EQ(shown, 0);
}

TEST_F(GameBlackTest, FadeOutlivingItsManagerReportsToNobody) {
    black->ShowBlack();
    world->DestroyImmediate(&GameManager::Instance->gameObject());
    world->RunFrames(200);
    EXPECT_EQ(shown, 0);
    EXPECT_FLOAT_EQ(black->Alpha(), 1.f);
}

} // namespace game_black_test
