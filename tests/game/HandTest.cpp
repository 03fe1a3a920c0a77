#include <gtest/gtest.h>

#include <cmath>

#include "PlayerTestLevel.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "toolkit/ext/Handy.h"

using namespace engine;

namespace hand_test {

class HandTest : public player_test_level::RunnerLevel {
protected:
    engine::ScriptedInputSource& input() { return testing_support::Script(*world); }

    void Press(Vector2 p) {
        input().Press(p);
        world->RunFrame();
    }
    // The frame time is a parameter because the turn depends on it as well as on the pixels moved.
    void Drag(Vector2 p, float dt = 1.f / 60.f) {
        input().Move(p);
        world->RunFrame(dt);
    }
    void Release(Vector2 p) {
        input().Release(p);
        world->RunFrame();
    }
    // Signed degrees: a turn to the left or upwards reads as a negative angle.
    Vector3 PivotAngles() const { return pivot->GetLocalArcedAngles(); }
};

// ---------------------------------------------------------------------------------
// The five states

TEST_F(HandTest, HiddenAtStartBelowItsRestingHeight) {
    EXPECT_FALSE(show->IsShown);
    EXPECT_FALSE(hand->gameObject().activeSelf());
    EXPECT_FALSE(hand->IsActive);
    EXPECT_FLOAT_EQ(show->normalY, 1.3f);  // the template's height
    // normalY has to be the template's own height, not the lowered one at which the hand waits;
    // otherwise the hand would rise only to its hidden position.
    EXPECT_FLOAT_EQ(show->hiddenY, show->normalY - show->offsetY);
    EXPECT_FLOAT_EQ(show->LocalPositionY(), show->hiddenY);
}

TEST_F(HandTest, GoesThroughItsStatesWithTheRightInput) {
    // Sliding in: shown, not yet taking input; a press does nothing.
    hand->ShowHand();
    EXPECT_TRUE(show->IsShown);
    EXPECT_TRUE(hand->gameObject().activeSelf());
    EXPECT_FALSE(hand->IsActive);
    Press({100, 100});
    EXPECT_FALSE(hand->onBeam());
    EXPECT_FALSE(hand->onTouch());
    Release({100, 100});
    // The press and release above already used two frames of the slide, so a full showTime surely
    // ends it.
    RunSeconds(show->showTime);

    // Shown: press and release switch the beam.
    EXPECT_TRUE(hand->IsActive);
    EXPECT_FLOAT_EQ(show->LocalPositionY(), show->normalY);
    Press({100, 100});
    EXPECT_TRUE(hand->onBeam());
    EXPECT_TRUE(hand->onTouch());
    Release({100, 100});
    EXPECT_FALSE(hand->onBeam());
    EXPECT_FALSE(hand->onTouch());

    // Shown, pre-hidden: in place, no input; a beam left on goes off in the next frame.
    Press({100, 100});
    ASSERT_TRUE(hand->onBeam());
    // Clears IsActive while the beam is on; the hand's next update sees this and switches the beam
    // off.
    hand->PreHideHand();
    world->RunFrame();
    EXPECT_FALSE(hand->onBeam());
    EXPECT_FLOAT_EQ(show->LocalPositionY(), show->normalY);
    // The pointer must go up before the next press, so that the check below sees a fresh press
    // refused and not the old one continued.
    Release({100, 100});
    Press({100, 100});
    EXPECT_FALSE(hand->onBeam());
    Release({100, 100});

    // Sliding out: still active as an object until the slide ends, then hidden.
    hand->HideHand();
    EXPECT_FALSE(show->IsShown);
    world->RunFrame();
    EXPECT_TRUE(hand->gameObject().activeSelf());
    EXPECT_LT(show->LocalPositionY(), show->normalY);
    RunSeconds(show->hideTime);
    EXPECT_FALSE(hand->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(show->LocalPositionY(), show->hiddenY);
    EXPECT_FALSE(hand->IsActive);
}

TEST_F(HandTest, ShowWhileShownChangesNothing) {
    ShowHandNow();
    // IsActive is cleared first because only a completed show sets it again: if the second
    // ShowHand() ran its completion, the flag would be true.
    hand->PreHideHand();
    hand->ShowHand();
    RunSeconds(1.f);
    EXPECT_FALSE(hand->IsActive);  // no second completion
}

TEST_F(HandTest, HideDuringSlideInNeverActivates) {
    hand->ShowHand();
    RunSeconds(show->showTime * 0.5f);
    hand->HideHand();
    // Well past the end of both slides, so a completion left over from the interrupted show would
    // have run by now.
    RunSeconds(2.f);
    EXPECT_FALSE(hand->IsActive);
    EXPECT_FALSE(hand->gameObject().activeSelf());
}

TEST_F(HandTest, ShowDuringSlideOutSlidesInFromWhereItIs) {
    ShowHandNow();
    hand->HideHand();
    RunSeconds(show->hideTime * 0.5f);
    const float midway = show->LocalPositionY();
    ASSERT_LT(midway, show->normalY);
    ASSERT_GT(midway, show->hiddenY);
    hand->ShowHand();
    world->RunFrame();
    EXPECT_TRUE(hand->gameObject().activeSelf());
    EXPECT_GT(show->LocalPositionY(), midway);
    // The slide from midway is given the full showTime, after which the hand is at rest and active
    // as after a normal show.
    RunSeconds(show->showTime);
    EXPECT_TRUE(hand->IsActive);
    EXPECT_FLOAT_EQ(show->LocalPositionY(), show->normalY);
}

TEST_F(HandTest, HideOnAHiddenHandCallsNoCallback) {
    int calls = 0;
    show->Hide(false, [&] { ++calls; });
    show->Hide(true, [&] { ++calls; });
    RunSeconds(1.f);
    EXPECT_EQ(calls, 0);
    // With false the change is immediate and the callback runs inside the call, so no frame is
    // needed before the count is read. The later Show(true) finds the hand shown already and drops
    // its callback.
    show->Show(false, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    show->Show(true, [&] { ++calls; });
    RunSeconds(1.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(HandTest, InputWaitsForThePlayingState) {
    ShowHandNow();
    // The hand itself stays active; the game state alone holds back the press.
    game::GameManager::Instance->SetState(game::GameState::Inactive);
    Press({100, 100});
    EXPECT_FALSE(hand->onBeam());
    Release({100, 100});
}

TEST_F(HandTest, LevelCleanEndsTheDrag) {
    ShowHandNow();
    Press({100, 100});
    ASSERT_TRUE(hand->onBeam());
    // Raised without running a frame, so the beam and touch must end inside the event handler.
    game::GameManager::GameCleaned.Invoke();
    EXPECT_FALSE(hand->onBeam());
    EXPECT_FALSE(hand->onTouch());
}

// ---------------------------------------------------------------------------------
// Steering

TEST_F(HandTest, DragTurnsThePivotBySpeedTimesPixels) {
    ShowHandNow();
    direct->speedByX = 12.f;
    direct->speedByY = 6.f;
    Press({100, 100});
    Drag({110, 105});  // right 10, up 5 on the 2340-pixel-high screen
    EXPECT_NEAR(PivotAngles().x, -5.f * 6.f / 60.f, 1e-4f);   // up lowers x
    EXPECT_NEAR(PivotAngles().y, 10.f * 12.f / 60.f, 1e-4f);  // right raises y
    Release({110, 105});
    // The aim is kept: the next drag goes on from it.
    Press({500, 500});
    Drag({500, 500});
    EXPECT_NEAR(PivotAngles().y, 2.f, 1e-4f);
}

// The same swipe, as a share of the screen, turns the hand as far on a 1x and a 3x screen
// and at 15 and 60 frames a second; on the 1080 x 2340 screen of headless runs it is,
// bit for bit, what a 60 fps frame of game time (time scale 0.85) turned it before.
TEST_F(HandTest, ASwipeTurnsTheSameAtAnyFrameRateOnAnyScreen) {
    ShowHandNow();
    Time::SetTimeScale(0.85f);
    const float speedX = direct->speedByX, speedY = direct->speedByY;
    struct Case {
        int width, height;
        float ratio;
        float dt;
    };
    const Case cases[] = {{1080, 2340, 3.f, 1.f / 60.f}, {1080, 2340, 3.f, 1.f / 15.f},
                          {360, 780, 1.f, 1.f / 60.f}, {360, 780, 1.f, 1.f / 15.f}, {720, 1560, 2.f, 1.f / 30.f}};
    std::vector<Vector3> turns;
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Screen::SetPixelRatio(c.ratio);
        pivot->SetLocalAngles(Vector3(0.f));
        // 7 points right and 4 down, from the middle of the screen.
        const Vector2 from(c.width * 0.5f, c.height * 0.5f), by = Vector2(7.f, -4.f) * c.ratio;
        Press(from);
        Drag(from + by, c.dt);
        turns.push_back(PivotAngles());
        Release(from + by);
    }
    const float frame = 1.f / 60.f * 0.85f;  // the old formula's frame time at 60 fps
    EXPECT_EQ(turns[0].y, 21.f * speedX * frame);
    EXPECT_EQ(turns[0].x, -(-12.f) * speedY * frame);
    for (size_t i = 1; i < turns.size(); ++i) {
        EXPECT_NEAR(turns[i].x, turns[0].x, 1e-4f) << "case " << i;
        EXPECT_NEAR(turns[i].y, turns[0].y, 1e-4f) << "case " << i;
    }
    EXPECT_GT(turns[0].y, 1.f);  // a turn worth the name
    Time::SetTimeScale(1.f);
    Screen::Reset();
}

TEST_F(HandTest, DragClampsAtTheLimitsAndLeavesThemAtOnce) {
    ShowHandNow();
    // The names cross over: movement along screen x turns the pivot about its y axis, so angleByX
    // limits the y angle and angleByY the x angle.
    const float limitY = direct->angleByX, limitX = direct->angleByY;  // yaw and pitch limits
    Press({100, 100});
    Drag({600, 100});  // right 500 px: 100 degrees
    EXPECT_FLOAT_EQ(PivotAngles().y, limitY);
    Drag({590, 100});  // back by 10 px
    // The excess of the 500 px drag is not remembered. Moving back starts from the limit itself,
    // so the first 10 px already turn the pivot.
    EXPECT_NEAR(PivotAngles().y, limitY - 10.f * direct->speedByX / 60.f, 1e-4f);
    Drag({90, -400});  // left and down
    EXPECT_FLOAT_EQ(PivotAngles().y, -limitY);
    EXPECT_FLOAT_EQ(PivotAngles().x, limitX);
    Drag({90, 100});  // up
    EXPECT_FLOAT_EQ(PivotAngles().x, -limitX);
    Release({0, 0});
}

TEST_F(HandTest, AnAngleAtItsLimitStaysAndRollIsAlwaysZero) {
    ShowHandNow();
    // Starts exactly on both limits with some roll, then drags by zero pixels: the angles are
    // written back without jumping to the opposite limit, and the roll is removed.
    pivot->SetLocalAngles({-direct->angleByY, direct->angleByX, 10.f});
    Press({100, 100});
    Drag({100, 100});
    EXPECT_FLOAT_EQ(PivotAngles().x, -direct->angleByY);
    EXPECT_FLOAT_EQ(PivotAngles().y, direct->angleByX);
    EXPECT_FLOAT_EQ(toolkit::Handy::ArcedAngle(pivot->LocalAngleZ()), 0.f);
    Release({100, 100});
}

TEST_F(HandTest, InactiveHandIgnoresPressAndReleaseIsHandledInItsFrame) {
    ShowHandNow();
    hand->PreHideHand();
    Press({100, 100});
    Drag({200, 200});
    EXPECT_FALSE(hand->onTouch());
    EXPECT_FLOAT_EQ(PivotAngles().y, 0.f);
    Release({200, 200});

    // Set directly instead of by another show, with the pointer already up so that the following
    // press is a new one.
    hand->IsActive = true;
    Press({100, 100});
    ASSERT_TRUE(hand->onBeam());
    Release({100, 100});  // one frame
    EXPECT_FALSE(hand->onBeam());
}

} // namespace hand_test
