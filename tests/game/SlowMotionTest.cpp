/*
 * Starts slow motions on a SlowMotion component in a bare world, runs frames of 1/60 s and reads
 * the outcome from the global time scale. Two tests also fire the static GameCleaned event, which
 * must undo a slow motion in progress with no GameManager object created.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/core/Time.h"
#include "game/flow/GameManager.h"
#include "game/services/SlowMotion.h"

using namespace engine;
using game::SlowMoParams;
using game::SlowMotion;
using game::SlowMoType;

namespace slow_motion_test {

class SlowMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = testing_support::MakeWorld();
        slow = SceneObject::Create("Slow")->AddComponent<SlowMotion>();
        // Each pair is a time scale and the duration of the change to it. An OutAim scale of 2
        // cannot be mistaken for a plain return to 1.
        slow->aimSlowIn = SlowMoParams(0.4f, 0.5f);
        slow->aimSlowOut = SlowMoParams(2.f, 0.f);
    }
    std::unique_ptr<World> world;
    SlowMotion* slow = nullptr;
};

TEST_F(SlowMotionTest, ParamsByType) {
    struct Case {
        SlowMoType type;
        float timeC, duration;
    };
    // A value that matches no named type gets the same neutral pair as None, scale 1 with no
    // duration.
    for (const Case c : {Case{SlowMoType::InAim, 0.4f, 0.5f}, Case{SlowMoType::OutAim, 2.f, 0.f},
                         Case{SlowMoType::None, 1.f, 0.f}, Case{static_cast<SlowMoType>(7), 1.f, 0.f}}) {
        const SlowMoParams p = slow->GetSlowMoParams(c.type);
        EXPECT_FLOAT_EQ(p.timeC, c.timeC) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(p.duration, c.duration) << static_cast<int>(c.type);
    }
}

TEST_F(SlowMotionTest, NoneReturnsToNormalSpeedAtOnce) {
    Time::SetTimeScale(0.85f);
    slow->MakeSlowMo(SlowMoType::None);
    world->RunFrame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

TEST_F(SlowMotionTest, NewSlowMotionReplacesTheRunningOne) {
    slow->MakeSlowMo(SlowMoType::InAim);
    world->RunFrames(5);
    const float midway = Time::timeScale();
    EXPECT_LT(midway, 1.f);
    EXPECT_GT(midway, 0.4f);
    slow->MakeSlowMo(SlowMoType::OutAim);
    // Two seconds outlast the 0.5 s InAim change, so if that were still running it would pull the
    // scale off 2.
    world->RunFrames(120);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.f);
}

TEST_F(SlowMotionTest, LevelCleanStopsItAndRestoresNormalSpeed) {
    slow->MakeSlowMo(SlowMoType::InAim);
    world->RunFrames(5);
    game::GameManager::GameCleaned.Invoke();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    world->RunFrames(60);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

// A hit-stop drops to its slow speed, holds it for its real-time hold, then comes back
// to normal speed; a level clean cuts it short, hold and all.
TEST_F(SlowMotionTest, AHitStopDropsHoldsAndRecovers) {
    game::BlowSlowMo blow;
    blow.slow = SlowMoParams(0.25f, 0.05f);
    blow.hold = 0.3f;
    blow.recover = 0.2f;
    slow->MakeBlowSlowMo(blow);
    world->RunFrames(30);  // half a real second
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    world->RunFrames(60);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);

    slow->MakeBlowSlowMo(blow);
    world->RunFrames(10);
    // The scale is checked before another frame runs, so the event itself has to restore it.
    game::GameManager::GameCleaned.Invoke();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    world->RunFrames(120);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

} // namespace slow_motion_test
