#include <gtest/gtest.h>

#include "PlayStage.h"
#include "engine/core/StateHash.h"
#include "engine/input/Input.h"
#include "game/autoplay/AutoPlayer.h"

using namespace engine;

namespace screen_independence_test {

// The built-in player on level 8 (the keeps, where the aim swings furthest) on the
// headless screen, the screenshot screen and the desktop window's default: what is
// drawn, and on what, never changes play.
TEST(ScreenIndependenceTest, TheBuiltInPlayerPlaysTheSameOnEveryScreen) {
    const int sizes[][2] = {{1080, 2340}, {540, 1170}, {415, 900}};
    uint64_t first = 0;
    for (const auto& size : sizes) {
        auto world = play_stage::GameWorld(8, {}, 3);
        world->SetInputSource(std::make_unique<game::AutoPlayer>(1.f, 3));
        Screen::SetSize(size[0], size[1]);
        ASSERT_TRUE(world->LoadSceneNow("StartScene"));
        for (int f = 0; f < 60 * 45; ++f) world->RunFrame();
        const uint64_t hash = HashWorldState(*world);
        world->Shutdown();
        Screen::Reset();
        if (first == 0)
            first = hash;
        else
            EXPECT_EQ(hash, first) << "on " << size[0] << " x " << size[1];
    }
}

} // namespace screen_independence_test
