/*
 * Drives the camera rig through a running test level and checks framing moves, the walking sway
 * and the leash that ties the rig to the player. The first fixture counts the two static camera
 * events, so a test can tell whether a move was completed, replaced or announced late, and
 * compares the camera's local position with the authored framings. The second works on the follow
 * component and measures its distance to the player. Time advances only through simulated frames,
 * sixty to the second unless a frame is given its own length, so durations are turned into frame
 * counts with small tolerances.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerTestLevel.h"
#include "engine/core/Time.h"
#include "game/camera/CameraFollow.h"
#include "toolkit/ext/Handy.h"

using namespace engine;
using game::CameraMove;

namespace camera_rig_test {

class CameraRigTest : public player_test_level::RunnerLevel {
protected:
    void SetUp() override {
        RunnerLevel::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the lines below would run on a half-built level.
        if (HasFatalFailure()) return;
        // Each counter's address serves as its handler's identity, which keeps the two
        // registrations distinct.
        CameraMove::OnFollow.Add(HandlerId{&follows, {}}, [this] { ++follows; });
        CameraMove::OnFight.Add(HandlerId{&fights, {}}, [this] { ++fights; });
    }
    // Signed roll: the sway tests compare it with both plus and minus the shake angle.
    float Roll() const { return toolkit::Handy::ArcedAngle(cam->LocalAngleZ()); }
    bool At(const toolkit::Orientation& o) const { return glm::distance(cam->LocalPosition(), o.position) < 1e-4f; }

    int follows = 0;
    int fights = 0;
};

TEST_F(CameraRigTest, StartsOnTheFollowFraming) { EXPECT_TRUE(At(cam->followOri)); }

TEST_F(CameraRigTest, MovesWithoutAnimationLandAndAnnounceInTheCall) {
    cam->MoveToFight(false);
    EXPECT_TRUE(At(cam->fightOri));
    EXPECT_EQ(fights, 1);
    cam->MoveToWalk(true, false);
    EXPECT_TRUE(At(cam->walkOri));
    EXPECT_EQ(follows, 1);
    cam->MoveToWalk(false, false);
    EXPECT_TRUE(At(cam->followOri));
    EXPECT_EQ(follows, 2);
}

TEST_F(CameraRigTest, AFightMoveStopsAFollowMoveWhoseHandlersNeverRun) {
    cam->MoveToFight(false);
    // Starting from the fight framing makes the halfway point differ from both ends, which the two
    // checks below rely on.
    cam->MoveToWalk(false, true);
    RunSeconds(cam->followTime * 0.5f);
    const Vector3 midway = cam->LocalPosition();
    EXPECT_FALSE(At(cam->fightOri));
    EXPECT_FALSE(At(cam->followOri));
    cam->MoveToFight(true);
    // Waits for both durations together, so the replaced follow move would have had time to finish
    // and raise its event if it were still running.
    RunSeconds(cam->fightTime + cam->followTime);
    EXPECT_EQ(follows, 0);
    // One from the immediate move at the top and one from the animated move.
    EXPECT_EQ(fights, 2);
    EXPECT_TRUE(At(cam->fightOri));
    EXPECT_NE(midway, cam->LocalPosition());
}

TEST_F(CameraRigTest, HandlersAddedDuringAMoveAreNotCalledForIt) {
    cam->MoveToFight(true);
    int late = 0;
    CameraMove::OnFight.Add(HandlerId{&late, {}}, [&] { ++late; });
    RunSeconds(cam->fightTime + 0.1f);
    EXPECT_EQ(fights, 1);
    EXPECT_EQ(late, 0);
}

TEST_F(CameraRigTest, OnFightComesWhenTheFightFramingIsReachedThenTheHandSlidesIn) {
    player->StartFight();
    int frames = 0;
    // The frame cap turns an event that never comes into a failed assertion after ten simulated
    // seconds instead of an endless loop.
    while (fights == 0 && frames < 600) {
        world->RunFrame();
        ++frames;
        // The counter is read again because the frame that raises the event also shows the hand;
        // only earlier frames must find it hidden.
        if (fights == 0) {
            EXPECT_FALSE(show->IsShown);
        }
    }
    ASSERT_EQ(fights, 1);
    const float expected = (player->fightDelay + cam->fightTime) * 60.f;
    EXPECT_NEAR(static_cast<float>(frames), expected, 2.f);
    EXPECT_TRUE(At(cam->fightOri));
    EXPECT_TRUE(show->IsShown);
    EXPECT_FALSE(hand->IsActive);
    RunSeconds(show->showTime + 0.05f);
    EXPECT_TRUE(hand->IsActive);
}

// The player's hand comes with the completion of the move it asked for, whoever else
// listens to the camera.
TEST_F(CameraRigTest, TheHandComesWithTheCompletionOfThePlayersOwnMove) {
    // This also removes the fixture's own counter, so the hand is the only evidence left that the
    // move was completed.
    CameraMove::OnFight.Clear();
    player->Fight();
    RunSeconds(cam->fightTime + 0.05f);
    EXPECT_TRUE(show->IsShown);
}

// The move's handlers were taken when it started; a player destroyed meanwhile is not called.
TEST_F(CameraRigTest, APlayerGoneBeforeTheFramingIsReachedIsNotCalled) {
    player->Fight();
    SceneObject::Destroy(&player->gameObject());
    world->RunFrame();
    EXPECT_EQ(game::Fast::player(), nullptr);
    RunSeconds(cam->fightTime + 0.1f);
    // The remaining handler still runs, so losing the player does not cancel the move or its
    // announcement.
    EXPECT_EQ(fights, 1);
    EXPECT_TRUE(At(cam->fightOri));
}

TEST_F(CameraRigTest, WalkSwaySwingsBetweenItsTwoAngles) {
    game::CameraWalk* walk = cam->walk.get();
    ASSERT_NE(walk, nullptr);
    const float a = walk->shakeAngle;
    // Frames for half a swing and for a full one. With a shakeTime of 0.5, 15.5 is cut to 15 and
    // swing is 30: the first 15 frames go from level to one extreme, and each later 30 cross to
    // the other.
    const int half = static_cast<int>(walk->shakeTime * 30.f + 0.5f), swing = half * 2;
    const float pitch = cam->LocalAngleX();
    walk->StartWalk();
    walk->StartWalk();  // ignored
    world->RunFrames(half);
    EXPECT_NEAR(Roll(), a, 0.02f);
    float lo = Roll(), hi = Roll();
    for (int leg = 0; leg < 4; ++leg) {
        for (int i = 0; i < swing; ++i) {
            world->RunFrame();
            lo = std::min(lo, Roll());
            hi = std::max(hi, Roll());
        }
        EXPECT_NEAR(Roll(), leg % 2 == 0 ? -a : a, 0.02f) << leg;
    }
    EXPECT_NEAR(lo, -a, 0.02f);
    EXPECT_NEAR(hi, a, 0.02f);
    EXPECT_NEAR(cam->LocalAngleX(), pitch, 1e-3f);

    // The last leg ended at the positive extreme, so this stops the sway partway through a swing,
    // where the roll must ease back to level rather than already being there.
    world->RunFrames(half / 2);
    walk->EndWalk();
    world->RunFrames(half + 1);
    EXPECT_NEAR(Roll(), 0.f, 1e-3f);
    // A further full swing shows that the roll stays level and does not merely pass through zero.
    world->RunFrames(swing);
    EXPECT_NEAR(Roll(), 0.f, 1e-3f);
    walk->EndWalk();  // not walking: nothing
    EXPECT_FALSE(walk->OnWalk);
}

// The sway rolls on top of the framing: a walk move that runs with it lands exactly on the
// authored walk framing, and the roll keeps swinging about it without touching the pitch.
TEST_F(CameraRigTest, TheWalkMoveReachesItsFramingWithTheSwayOnTop) {
    game::CameraWalk* walk = cam->walk.get();
    ASSERT_NE(walk, nullptr);
    cam->MoveToWalk(true, true);
    RunSeconds(cam->followTime + 0.05f);
    EXPECT_EQ(follows, 1);
    EXPECT_TRUE(At(cam->walkOri));
    const Quaternion authored = EulerToQuat(cam->walkOri.angles);
    float lo = 0.f, hi = 0.f;
    // Twice shakeTime at sixty frames a second is one full cycle, so both extremes are seen
    // whatever phase the sway is in when the loop starts.
    for (int i = 0; i < static_cast<int>(walk->shakeTime * 120.f); ++i) {
        world->RunFrame();
        // Multiplying by the inverse leaves only the rotation between the two, whose angle is near
        // zero when the framing matches.
        EXPECT_LT(glm::degrees(glm::angle(walk->FramingRotation() * glm::inverse(authored))), 0.01f) << i;
        // What is on top is a pure roll.
        EXPECT_NEAR(Roll(), walk->Roll(), 1e-3f);
        EXPECT_NEAR(toolkit::Handy::ArcedAngle(cam->LocalAngleX()), cam->walkOri.angles.x, 1e-3f);
        lo = std::min(lo, walk->Roll());
        hi = std::max(hi, walk->Roll());
    }
    EXPECT_NEAR(lo, -walk->shakeAngle, 0.05f);
    EXPECT_NEAR(hi, walk->shakeAngle, 0.05f);
}

TEST_F(CameraRigTest, MovingToAWaveStartsTheSwayMovingToAnIslandDoesNotStopIt) {
    cam->MoveToWalk(true, true);
    EXPECT_TRUE(cam->walk->OnWalk);
    cam->MoveToWalk(false, true);
    EXPECT_TRUE(cam->walk->OnWalk);
    cam->EndWalk();
    EXPECT_FALSE(cam->walk->OnWalk);
}

// ---------------------------------------------------------------------------------
// The leash

class CameraFollowTest : public player_test_level::RunnerLevel {
protected:
    void SetUp() override {
        RunnerLevel::SetUp();
        if (HasFatalFailure()) return;
        follow = world->FindByPath("/CameraRig")->GetComponent<game::CameraFollow>();
        ASSERT_NE(follow, nullptr);
    }
    float Gap() const { return glm::distance(follow->Position(), player->Position()); }
    game::CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, KeepsItsLeashWhileThePlayerRuns) {
    EXPECT_FLOAT_EQ(follow->clampRadius, follow->radiusR.start);  // set on its first frame
    player->StartMoving(false);
    float widest = 0.f;
    for (int i = 0; i < 400; ++i) {
        world->RunFrame();
        EXPECT_LE(Gap(), follow->clampRadius + 1e-3f) << i;
        widest = std::max(widest, follow->clampRadius);
    }
    EXPECT_GT(widest, follow->radiusR.start + 0.5f);  // grew with the speed
    EXPECT_LE(widest, follow->radiusR.end);
}

TEST_F(CameraFollowTest, LeashShrinksAtShrinkSpeedWhileThePlayerStands) {
    // Widens the leash by hand, so the shrinking can be measured without first running the player
    // up to speed.
    follow->clampRadius = follow->radiusR.end;
    world->RunFrames(10);
    EXPECT_NEAR(follow->clampRadius, follow->radiusR.end - 10.f * follow->shrinkSpeed / 60.f, 1e-4f);
    // Long enough to reach the lower bound, where the radius must stop instead of shrinking on.
    world->RunFrames(600);
    EXPECT_FLOAT_EQ(follow->clampRadius, follow->radiusR.start);
}

// Covers the three distance ranges in turn; the player stands still, so the position taken once at
// the top stays valid throughout.
TEST_F(CameraFollowTest, InsideStaysOnTheLeashIsPulledFarAwayClosesAShare) {
    const Vector3 p = player->Position();
    const float r = follow->clampRadius;
    follow->SetPosition(p + Vector3(r * 0.5f, 0, 0));  // inside
    world->RunFrame();
    EXPECT_NEAR(Gap(), r * 0.5f, 1e-4f);

    follow->SetPosition(p + Vector3(0, 0, -(r + 3.f)));  // beyond the leash, within outDistance
    world->RunFrame();
    EXPECT_NEAR(Gap(), follow->clampRadius, 1e-4f);
    EXPECT_NEAR(follow->PositionX(), p.x, 1e-4f);  // pulled straight in

    // Far away: the same share of the gap each frame, whatever the frame time.
    for (float dt : {1.f / 60.f, 1.f / 20.f}) {
        const float gap = follow->outDistance * 3.f;
        // Each pass starts again from the full gap, so both frame lengths are measured alike. With
        // an outDistance of 10 and an outSnapC of 0.2, a gap of 30 must become 24 after one frame
        // in either case.
        follow->SetPosition(p + Vector3(0, 0, -gap));
        world->RunFrame(dt);
        EXPECT_NEAR(Gap(), gap * (1.f - follow->outSnapC), 1e-3f) << dt;
    }
}

} // namespace camera_rig_test
