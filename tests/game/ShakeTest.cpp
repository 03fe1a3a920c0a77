/*
 * Checks the shakes of an object and of the camera by running the world frame by frame and reading
 * back offsets, parameters and the transform. The fixture owns a world with one object whose rest
 * pose is known. Tests start a shake on it, collect the offset of each frame with Record and
 * compare the list with one built by Leg, or look at the pose directly. The camera fixture builds
 * on the first and puts a CameraShake on the same object, so the same rest pose serves both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Time.h"
#include "game/camera/CameraShake.h"
#include "game/camera/ObjectShake.h"
#include "game/flow/GameManager.h"

using namespace engine;
using game::CameraShake;
using game::ObjectShake;
using game::ShakeAxis;
using game::ShakeMovement;
using game::ShakeParameters;
using game::ShakeTrigger;
using game::ShakeType;

namespace shake_test {

// Frames of 1/64 s with a speed of 8 make steps of exactly 0.125.
constexpr float kDt = 1.f / 64.f;
constexpr float kSpeed = 8.f;

class ShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = testing_support::MakeWorld();
        // The rest pose is deliberately not zero: a shake that wrote its bare offset instead of
        // rest plus offset would end at y = 0 or roll 0 and fail the checks.
        obj = SceneObject::Create("Shaken");
        obj->transform().SetLocalPosition({0.f, 2.f, 0.f});
        obj->transform().SetLocalEulerAngles({0.f, 0.f, 10.f});
    }
    // The time scale is set through static functions, not on the fixture, so a test that leaves
    // 0.25 behind would slow the ones after it.
    void TearDown() override { Time::SetTimeScale(1.f); }

    // The offsets written, one per frame, until the shake ends (at most `limit` frames).
    std::vector<float> Record(ObjectShake* s, int limit = 400) {
        std::vector<float> out;
        // The limit keeps a shake that never settles from looping forever; callers check
        // HasParameters afterwards to tell the two ends apart.
        for (int i = 0; i < limit && s->HasParameters(); ++i) {
            world->RunFrame(kDt);
            // The frame that settles the shake also drops its parameters, so it is recorded as 0.
            // This matches the closing 0 of the last Leg.
            out.push_back(s->HasParameters() ? s->ModifiedValue() : 0.f);
        }
        return out;
    }

    // Legs of 0.125 per frame from `from` to `to`, `from` excluded.
    static void Leg(std::vector<float>& v, float from, float to) {
        // 0.125 and its multiples are exact in binary, so the loop lands on `to` itself and whole
        // lists can be compared with ==. From 0 to -1 gives 8 values, from -1 to 0.5 gives 12.
        const float step = to > from ? 0.125f : -0.125f;
        for (float x = from + step; step > 0 ? x <= to : x >= to; x += step) v.push_back(x);
    }

    std::unique_ptr<World> world;
    SceneObject* obj = nullptr;
};

const ShakeMovement kMoveY{ShakeType::Move, ShakeAxis::AxisY};
const ShakeMovement kRollZ{ShakeType::Rotate, ShakeAxis::AxisZ};

TEST_F(ShakeTest, LegsRunInRealTimeBetweenShrinkingTurnsAndSettleExactlyAtRest) {
    // Rest -> -1 -> +0.5 -> rest: two periods of amplitude 1 damp by 0.5 a turn.
    std::vector<float> expected;
    Leg(expected, 0.f, -1.f);
    Leg(expected, -1.f, 0.5f);
    Leg(expected, 0.5f, 0.f);
    // The same 24 values (8 + 12 + 4) are expected at both scales; a shake driven by scaled time
    // would take steps of 0.03125 at 0.25.
    for (float scale : {1.f, 0.25f}) {
        Time::SetTimeScale(scale);
        auto* s = obj->AddComponent<ObjectShake>();
        s->MakeShake(ShakeParameters(kMoveY, 1.f, kSpeed, 2));
        EXPECT_TRUE(s->HasParameters());
        const std::vector<float> got = Record(s);
        EXPECT_EQ(got, expected) << "time scale " << scale;
        EXPECT_FALSE(s->HasParameters());
        EXPECT_EQ(obj->transform().localPosition(), Vector3(0.f, 2.f, 0.f));
        // Each pass adds its own ObjectShake to the same object, so the finished one is removed
        // first and the next starts without its state.
        Component::Destroy(s);
        world->RunFrame();
    }
}

// With no periods the damping is infinite, yet the first leg still reaches the full amplitude. The
// next turn is then rest itself, giving 8 + 8 = 16 frames.
TEST_F(ShakeTest, NoPeriodsMakesOneLegAndSettles) {
    auto* s = obj->AddComponent<ObjectShake>();
    s->MakeShake(ShakeParameters(kMoveY, 1.f, kSpeed, 0));
    std::vector<float> expected;
    Leg(expected, 0.f, -1.f);
    Leg(expected, -1.f, 0.f);
    EXPECT_EQ(Record(s), expected);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().y, 2.f);
}

// With speed 0 each step is 0, so the turn at -1 is never reached and the shake stays active until
// ResetShake ends it.
TEST_F(ShakeTest, ZeroSpeedNeverLeavesRestUntilReset) {
    auto* s = obj->AddComponent<ObjectShake>();
    s->MakeShake(ShakeParameters(kMoveY, 1.f, 0.f, 3));
    world->RunFrames(300);
    EXPECT_TRUE(s->HasParameters());
    EXPECT_FLOAT_EQ(s->ModifiedValue(), 0.f);
    s->ResetShake();
    EXPECT_FALSE(s->HasParameters());
    world->RunFrames(5);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().y, 2.f);
}

TEST_F(ShakeTest, ANewShakeStartsFromTheTrueRest) {
    auto* s = obj->AddComponent<ObjectShake>();
    s->MakeShake(ShakeParameters(kRollZ, 4.f, kSpeed, 4));
    for (int i = 0; i < 5; ++i) world->RunFrame(kDt);
    // Five steps of 0.125 have turned the roll from 10 to 9.375 when the second shake begins. Had
    // that one taken 9.375 as its rest, the object would drift a little with every interrupted
    // shake.
    EXPECT_NEAR(obj->transform().localEulerAngles().z, 10.f - 5.f * 0.125f, 1e-4f);
    s->MakeShake(ShakeParameters(kRollZ, 2.f, kSpeed, 2));
    EXPECT_FLOAT_EQ(s->startValue, 10.f);
    EXPECT_FLOAT_EQ(s->ShakeValue(), 10.f);
    Record(s);
    EXPECT_NEAR(obj->transform().localEulerAngles().z, 10.f, 1e-4f);
}

// Damp is amplitude over periods, 2 / 4 = 0.5. A factor of 0.3 turns 4 periods into 1.2, which
// rounds up to 2, so a weak shake keeps at least one period; only a factor of 0 gives none.
TEST(ShakeParametersTest, MultiplyByScalesAndRoundsPeriodsUp) {
    const ShakeParameters p(kRollZ, 2.f, 40.f, 4);
    EXPECT_FLOAT_EQ(p.Damp(), 0.5f);
    const ShakeParameters q = p.MultiplyBy(0.3f);
    EXPECT_EQ(q.movement, kRollZ);
    EXPECT_FLOAT_EQ(q.amplitude, 0.6f);
    EXPECT_FLOAT_EQ(q.speed, 12.f);
    EXPECT_EQ(q.periods, 2);
    EXPECT_EQ(p.MultiplyBy(0.f).periods, 0);
    EXPECT_EQ(ShakeParameters::Default(), ShakeParameters(ShakeMovement{}, 0.f, 0.f, 0));
    EXPECT_TRUE(std::isinf(ShakeParameters(kMoveY, 1.f, 1.f, 0).Damp()));
}

// ---------------------------------------------------------------------------------
// The camera's shake

class CameraShakeTest : public ShakeTest {
protected:
    // The object is only rolled about Z, so its forward direction stays +Z, and the tests place
    // events ahead or behind by the sign of z.
    void SetUp() override {
        ShakeTest::SetUp();
        cam = obj->AddComponent<CameraShake>();
        cam->bite = ShakeParameters(kRollZ, 2.f, kSpeed, 4);
        cam->lose = ShakeParameters(kMoveY, 1.f, kSpeed, 2);
        cam->maxDistance = 20.f;
    }
    CameraShake* cam = nullptr;
};

TEST_F(CameraShakeTest, TriggersPickTheirParameters) {
    EXPECT_EQ(cam->ParametersOf(ShakeTrigger::Bite), cam->bite);
    EXPECT_EQ(cam->ParametersOf(ShakeTrigger::Lose), cam->lose);
    // A trigger value outside the two tested ones gets the default parameters, which are all zero,
    // rather than either shake.
    EXPECT_EQ(cam->ParametersOf(static_cast<ShakeTrigger>(5)), ShakeParameters::Default());
    cam->MakeShake(ShakeTrigger::Lose, std::nullopt);
    ASSERT_TRUE(cam->HasParameters());
    EXPECT_EQ(cam->parms(), cam->lose);
}

TEST_F(CameraShakeTest, DistanceWeakensAndEventsBehindAreIgnored) {
    const Vector3 at = obj->transform().position();
    // The factor is 1 - 5 / 20 = 0.75, so amplitude 2 becomes 1.5 and 4 periods become 3.
    cam->MakeShake(ShakeTrigger::Bite, at + Vector3(0, 0, 5));  // a quarter of the way out
    ASSERT_TRUE(cam->HasParameters());
    EXPECT_FLOAT_EQ(cam->parms().amplitude, 1.5f);
    EXPECT_EQ(cam->parms().periods, 3);

    world->RunFrame(kDt);
    const float running = cam->ModifiedValue();
    cam->MakeShake(ShakeTrigger::Lose, at + Vector3(0, 0, -1));  // behind: not even a reset
    EXPECT_EQ(cam->parms(), cam->bite.MultiplyBy(0.75f));
    EXPECT_FLOAT_EQ(cam->ModifiedValue(), running);

    cam->MakeShake(ShakeTrigger::Lose, at + Vector3(0, 0, 25));  // beyond maxDistance
    ASSERT_TRUE(cam->HasParameters());
    EXPECT_FLOAT_EQ(cam->parms().amplitude, 0.f);
    // No frame has run since the call, so the roll is put back at once, before the new shake takes
    // its first step.
    EXPECT_FLOAT_EQ(obj->transform().localEulerAngles().z, 10.f);  // the bite was undone
    // Ten frames are the most Record will wait, so the check below proves that a shake of
    // amplitude 0 ends by itself.
    const std::vector<float> got = Record(cam, 10);
    EXPECT_FALSE(cam->HasParameters());
    for (float v : got) EXPECT_FLOAT_EQ(v, 0.f);
}

TEST_F(CameraShakeTest, LevelCleanEndsAShakeAtRest) {
    EXPECT_EQ(CameraShake::Instance, cam);
    cam->MakeShake(ShakeTrigger::Lose, std::nullopt);
    for (int i = 0; i < 4; ++i) world->RunFrame(kDt);
    // Four steps of 0.125 have moved y to 1.5, so the return to 2 right after the event is a real
    // change.
    ASSERT_NE(obj->transform().localPosition().y, 2.f);
    game::GameManager::GameCleaned.Invoke();
    EXPECT_FALSE(cam->HasParameters());
    EXPECT_FLOAT_EQ(obj->transform().localPosition().y, 2.f);
    world->RunFrames(10);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().y, 2.f);
}

} // namespace shake_test
