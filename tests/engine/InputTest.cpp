/*
 * Drives a world with scripted pointer events and checks what Input reports after each frame.
 * Script calls made before a NextFrame belong to one frame, and each RunFrame consumes one such
 * group, so the whole script can be written before the world runs.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/input/Input.h"

using namespace engine;

namespace input_test {

TEST(InputTest, PrimaryPointerPressHoldReleaseAcrossFrames) {
    auto world = testing_support::MakeWorld();
    auto& script = testing_support::Script(*world);
    script.Press({10, 20});
    script.NextFrame();
    script.Move({30, 40});
    script.NextFrame();
    script.Release({35, 45});

    world->RunFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), Vector2(10, 20));
    world->RunFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), Vector2(30, 40));
    world->RunFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), Vector2(35, 45));
    // The script has nothing left for this frame, so the release flag must clear by itself after a
    // single frame.
    world->RunFrame();
    EXPECT_FALSE(Input::GetPointerUp());
}

TEST(InputTest, OnlyTheFirstFingerDrivesThePointer) {
    auto world = testing_support::MakeWorld();
    auto& script = testing_support::Script(*world);
    // Finger 3 shows that the pointer follows whichever finger went down first, not a fixed finger
    // number.
    script.Press({1, 1}, 3);
    script.Press({50, 50}, 4);  // a second finger while the first is down
    script.NextFrame();
    script.Move({60, 60}, 4);
    // Lifting the second finger must not count as a pointer release while finger 3 is still down.
    script.Release({60, 60}, 4);
    script.NextFrame();
    script.Release({2, 2}, 3);
    world->RunFrame();
    EXPECT_EQ(Input::pointerPosition(), Vector2(1, 1));
    world->RunFrame();
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_EQ(Input::pointerPosition(), Vector2(1, 1));
    world->RunFrame();
    EXPECT_TRUE(Input::GetPointerUp());
}

TEST(InputTest, PressAndReleaseInOneFrameAreBothSeen) {
    auto world = testing_support::MakeWorld();
    auto& script = testing_support::Script(*world);
    script.Press({5, 5});
    // No NextFrame in between, so both events arrive in one poll and neither flag may cancel the
    // other.
    script.Release({5, 5});
    world->RunFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
}

} // namespace input_test
