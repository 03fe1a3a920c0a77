/*
 * Drives the player along a 60-unit path with two stops and checks the speed, halts, run animation
 * and footsteps that result. Speed tests place the follower by hand and call AdjustSpeed, while
 * movement tests go through StartMoving and StartFight, whose delayed effects appear only after
 * enough frames have run. The Move value of the animation is read after a frame, since it depends
 * on both the follower's speed and whether it is following. Footsteps are observed through the
 * plays recorded by the null audio backend.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayerTestLevel.h"
#include "engine/anim/Animator.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "game/islands/IslandManager.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerMove.h"
#include "game/player/PlayerSteps.h"

using namespace engine;
using game::PlayerMovement;

namespace player_movement_test {

using PlayerMovementTest = player_test_level::RunnerLevel;

// Turns world units into the path fractions the follower works with: 2 units are 2 / 60, about
// 0.033.
constexpr double kPathLength = 60.0;
constexpr float kFullSpeed = 8.5f;  // the template's follow speed
// Share of the full speed kept at a stop: 8.5 * 0.35 = 2.975 units per second.
constexpr float kMinSpeedC = 0.35f;

// Puts the player `distance` world units past fraction `from` (before it when negative).
void PlaceAt(SplineFollower* f, double from, double distance) { f->SetResult(from + distance / kPathLength); }

TEST_F(PlayerMovementTest, LevelDataIsWired) {
    EXPECT_EQ(follower->spline(), pathSpline());  // taken from the path
    EXPECT_EQ(movement->Stops, (std::vector<double>{0.3, 0.7}));
    EXPECT_NEAR(movement->length, kPathLength, 1e-3);
    EXPECT_FLOAT_EQ(movement->speedRange.start, kFullSpeed * kMinSpeedC);
    EXPECT_FLOAT_EQ(movement->speedRange.end, kFullSpeed);
    EXPECT_NE(player->Body(), nullptr);
    EXPECT_EQ(game::GameManager::Instance->Player.get(), player);
}

// The distance to the nearest stop counts in both directions and is divided by a slowDistance of
// 4. Three units before 0.7 gives 3 / 4, so the speed is 2.975 + 5.525 * 0.75, about 7.12. The
// start of the path is no stop here: it lies 18 units from the first one and keeps full speed.
TEST_F(PlayerMovementTest, SpeedFallsLinearlyNearEveryStop) {
    const float slow = kFullSpeed * kMinSpeedC;
    struct Case {
        double from, distance;
        float speed;
    };
    const Case cases[] = {
        {0.3, 0.0, slow},                                   // at a stop
        {0.7, 0.0, slow},
        {0.3, 1.0, slow + (kFullSpeed - slow) * 0.25f},     // just past: leaving slowly
        {0.3, -2.0, slow + (kFullSpeed - slow) * 0.5f},     // approaching
        {0.7, -3.0, slow + (kFullSpeed - slow) * 0.75f},
        {0.3, 4.0, kFullSpeed},                             // at slowDistance
        {0.3, 6.0, kFullSpeed},                             // beyond it
        {0.5, 0.0, kFullSpeed},                             // halfway between the stops
        {0.0, 0.0, kFullSpeed},                             // the start of the path
    };
    for (const Case& c : cases) {
        PlaceAt(follower, c.from, c.distance);
        movement->AdjustSpeed();
        EXPECT_NEAR(follower->followSpeed(), c.speed, 1e-3f) << c.from << " " << c.distance;
    }
}

// A zero slowDistance leaves nothing to divide by, so the result must be the low end of the range
// even at 0.5, which is 12 units from both stops.
TEST_F(PlayerMovementTest, ZeroSlowDistanceKeepsTheReducedSpeedEverywhere) {
    movement->slowDistance = 0.f;
    for (double f : {0.0, 0.3, 0.5, 1.0}) {
        follower->SetResult(f);
        movement->AdjustSpeed();
        EXPECT_FLOAT_EQ(follower->followSpeed(), kFullSpeed * kMinSpeedC) << f;
    }
}

TEST_F(PlayerMovementTest, SpeedIsSetEveryFrameWhileHalted) {
    // Two units past the stop is half of slowDistance, so the frame alone, without a direct
    // AdjustSpeed call, must bring the speed to about 5.74.
    PlaceAt(follower, 0.3, 2.0);
    world->RunFrame();
    EXPECT_FALSE(follower->follow());
    EXPECT_NEAR(follower->followSpeed(), kFullSpeed * kMinSpeedC + (kFullSpeed - kFullSpeed * kMinSpeedC) * 0.5f,
                1e-3f);
}

// A path without stops reckons the distance from its start.
TEST(PlayerMovementNoStops, DistanceIsReckonedFromTheStart) {
    auto world = testing_support::MakeWorld();
    SceneObject* pathObj = SceneObject::Create("Path");
    auto* spline = pathObj->AddComponent<SplineComputer>();
    spline->SetPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    pathObj->AddComponent<game::PathManager>();
    SceneObject* playerObj = SceneObject::Create("Player");
    auto* follower = playerObj->AddComponent<SplineFollower>();
    follower->SetSpline(spline);
    follower->SetFollowSpeed(5.f);
    auto* movement = playerObj->AddComponent<PlayerMovement>();
    world->RunFrame();
    ASSERT_TRUE(movement->Stops.empty());
    // Set after the first frame, so that start-up work done in that frame cannot replace these
    // values.
    movement->speedRange = toolkit::RangeF(1.f, 5.f);
    movement->slowDistance = 10.f;
    // 0.25 of the 20-unit path is 5 units, half of slowDistance, hence 1 + (5 - 1) * 0.5 = 3.
    follower->SetResult(0.25);  // 5 units from the start
    movement->AdjustSpeed();
    EXPECT_NEAR(follower->followSpeed(), 3.f, 1e-3f);
}

// ---------------------------------------------------------------------------------
// Running and fighting

TEST_F(PlayerMovementTest, RunsAfterMoveDelayAndHaltsAfterFightDelay) {
    // A current island without waves: a stop reached makes it start the fight.
    auto* island = SceneObject::Create("Island_1")->AddComponent<game::IslandManager>();
    game::GameManager::Instance->Islands.emplace_back(island);
    game::GameManager::Instance->IslandNumber = 1;
    int stops = 0;
    pathSpline()->TriggerEvent(0, 0)->Add(HandlerId{&stops, {}}, [&] { ++stops; });
    player->StartMoving(true);
    // Stops 0.05 s short of the delay to catch an early start; the next 0.1 s carries the time
    // past it.
    RunSeconds(player->moveDelay - 0.05f);
    EXPECT_FALSE(follower->follow());
    RunSeconds(0.1f);
    EXPECT_TRUE(follower->follow());

    // The cap of 1200 frames, 20 s, makes a trigger that never fires fail the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 1200 && stops == 0; ++i) world->RunFrame();
    ASSERT_EQ(stops, 1);
    EXPECT_TRUE(follower->follow());  // still running for fightDelay
    RunSeconds(player->fightDelay + 0.05f);
    EXPECT_FALSE(follower->follow());
    const double haltedAt = follower->result();
    // The follower coasts on during fightDelay, so it rests beyond the stop, but by less than one
    // unit, or 1 / 60 of the path.
    EXPECT_GT(haltedAt, 0.3);  // a little past the stop
    EXPECT_LT((haltedAt - 0.3) * kPathLength, 1.0);
    RunSeconds(1.f);
    // Exact equality over a further second shows that the follower is truly halted and not
    // creeping on.
    EXPECT_DOUBLE_EQ(follower->result(), haltedAt);
}

TEST_F(PlayerMovementTest, StartFightDuringMoveDelayCancelsTheMove) {
    player->StartMoving(true);
    RunSeconds(player->moveDelay * 0.5f);
    player->StartFight();
    // By the end of this wait 2.5 move delays have passed since StartMoving, so a move left
    // pending would have started the follower.
    RunSeconds(player->moveDelay * 2.f);
    EXPECT_FALSE(follower->follow());
    EXPECT_FALSE(player->IsInvoking("MoveToWave"));
    EXPECT_FALSE(player->IsInvoking("Fight"));
}

TEST_F(PlayerMovementTest, StartMovingDuringFightDelayCancelsTheFight) {
    player->StartMoving(true);
    RunSeconds(player->moveDelay + 0.1f);
    ASSERT_TRUE(follower->follow());
    player->StartFight();
    player->StartMoving(true);
    // Longer than both delays one after the other, so neither call is still due when the follower
    // is checked.
    RunSeconds(player->fightDelay + player->moveDelay + 0.2f);
    EXPECT_TRUE(follower->follow());
}

// The argument of StartMoving picks the case. With true the hand stays active through moveDelay
// and then stops and slides out together; with false it turns inactive within the call, but
// remains shown until the run begins.
TEST_F(PlayerMovementTest, LeavingForAnIslandStopsTheHandAtOnceMovingToAWaveOnlyWhenRunning) {
    ShowHandNow();
    player->StartMoving(true);
    EXPECT_TRUE(hand->IsActive);
    EXPECT_TRUE(show->IsShown);
    RunSeconds(player->moveDelay + 0.05f);
    EXPECT_FALSE(hand->IsActive);
    EXPECT_FALSE(show->IsShown);  // sliding out

    player->StartFight();
    RunSeconds(3.f);  // fight framing reached: the hand is back
    ASSERT_TRUE(hand->IsActive);
    player->StartMoving(false);
    EXPECT_FALSE(hand->IsActive);
    EXPECT_TRUE(show->IsShown);  // stays in place until the move starts
}

// ---------------------------------------------------------------------------------
// Run animation

TEST_F(PlayerMovementTest, MoveFollowsTheSpeedWhileRunningAndIsZeroWhileHalted) {
    Animator* anim = player->Body()->animator.get();
    ASSERT_NE(anim, nullptr);
    // Midway between the stops the speed is full, so a Move of 0 can come only from the follower
    // being halted.
    follower->SetResult(0.5);
    world->RunFrame();
    EXPECT_FLOAT_EQ(anim->GetFloat("Move"), 0.f);  // halted, though the speed is full

    follower->SetFollow(true);
    world->RunFrame();
    EXPECT_FLOAT_EQ(anim->GetFloat("Move"), 1.f);  // full speed is the run speed

    // At a stop the speed is near 2.975, so Move is about 0.35. The expected value uses the
    // follower's current speed because the frame also carries it slightly onward.
    follower->SetResult(0.3);
    world->RunFrame();
    EXPECT_NEAR(anim->GetFloat("Move"), follower->followSpeed() / kFullSpeed, 1e-4f);
    EXPECT_LT(anim->GetFloat("Move"), 0.5f);

    auto* move = player->GetComponent<game::PlayerMove>();
    // Move is the speed divided by runSpeed, so zero needs its own result: 0 rather than an
    // infinite value in the animator.
    move->runSpeed = 0.f;
    world->RunFrame();
    EXPECT_FLOAT_EQ(anim->GetFloat("Move"), 0.f);
}

// ---------------------------------------------------------------------------------
// Footsteps

struct StepLog {
    // Runs parallel to plays: frames[i] is the zero-based frame in which plays[i] began, and a
    // frame with two sounds appears twice.
    std::vector<long> frames;
    std::vector<NullAudioBackend::Play> plays;
};

// Compares the backend's play count before and after each frame to tie every new sound to its
// frame. Earlier plays are cleared first. Without a null backend the log comes back empty, which
// would look like silence, so the caller asserts the backend's type beforehand.
StepLog RecordSteps(World& world, int frames) {
    auto* audio = dynamic_cast<NullAudioBackend*>(AudioBackend::Current());
    StepLog log;
    if (!audio) return log;
    audio->Clear();
    for (int i = 0; i < frames; ++i) {
        const size_t before = audio->Plays().size();
        world.RunFrame();
        for (size_t k = before; k < audio->Plays().size(); ++k) {
            log.frames.push_back(i);
            log.plays.push_back(audio->Plays()[k]);
        }
    }
    return log;
}

TEST_F(PlayerMovementTest, StepsPlayAtRandomIntervalsOfGameTime) {
    auto* steps = player->GetComponent<game::PlayerSteps>();
    ASSERT_NE(dynamic_cast<NullAudioBackend*>(AudioBackend::Current()), nullptr);
    for (float scale : {1.f, 0.5f}) {
        Time::SetTimeScale(scale);
        steps->StartPlay();
        // At half speed an interval lasts at most about 41 frames, so 240 frames still hold at
        // least the 5 steps required below.
        const StepLog log = RecordSteps(*world, 240);
        steps->StopPlay();
        // 0.26..0.34 s of game time: 16..21 frames at full speed, twice that at half.
        const float lo = steps->stepsDelay.start * 60.f / scale, hi = steps->stepsDelay.end * 60.f / scale;
        ASSERT_GE(log.frames.size(), 5u) << scale;
        // Frame indices start at 0, so one is added to get the frames waited; the one-frame slack
        // here and below absorbs rounding to whole frames.
        EXPECT_GE(log.frames[0] + 1, lo - 1.f) << "the first step waits one interval";
        for (size_t i = 1; i < log.frames.size(); ++i) {
            const float gap = static_cast<float>(log.frames[i] - log.frames[i - 1]);
            EXPECT_GE(gap, lo - 1.f) << scale;
            EXPECT_LE(gap, hi + 1.f) << scale;
        }
        for (const auto& p : log.plays) {
            const bool known = p.clip == "step1" || p.clip == "step2" || p.clip == "step3" || p.clip == "step4";
            EXPECT_TRUE(known) << p.clip;
            // Two of the clips carry their own volume of 0.9, which multiplies the master volume.
            const float sampleVolume = (p.clip == "step2" || p.clip == "step4") ? 0.9f : 1.f;
            EXPECT_FLOAT_EQ(p.volume, steps->masterVolume * sampleVolume) << p.clip;
        }
    }
    // The time scale is global, so it is put back for later tests. The 60 frames that follow are
    // well over one longest interval, enough for a step still scheduled to be heard.
    Time::SetTimeScale(1.f);
    EXPECT_TRUE(RecordSteps(*world, 60).plays.empty());  // stopped
}

// No frame runs between the calls, so the steps must switch within StartMoving and StartFight
// themselves, without waiting for moveDelay or fightDelay.
TEST_F(PlayerMovementTest, FightStopsTheStepsAndMovingStartsThem) {
    auto* steps = player->GetComponent<game::PlayerSteps>();
    player->StartMoving(true);
    EXPECT_TRUE(steps->OnPlay);
    player->StartFight();
    EXPECT_FALSE(steps->OnPlay);
}

} // namespace player_movement_test
