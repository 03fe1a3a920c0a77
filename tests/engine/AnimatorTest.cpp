/*
 * Tests the animator's parameters, triggers and clock, and the procedural motions that read them.
 * The fixture writes a small scene to a temporary folder, loads it into a world and steps that
 * world by whole frames of 1/60 s, so expected angles follow from frame counts. Most checks set a
 * parameter, run frames and then read a limb's local rotation back as degrees. CountingPose stands
 * beside an animator to record when poses are applied and with what times, and the last test feeds
 * in faulty data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/anim/ProceduralPose.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"

using namespace engine;

namespace animator_test {

// Records every call an animator makes to it.
class CountingPose : public Component, public AnimatorPose {
public:
    struct Call {
        float time, deltaTime;
    };
    std::vector<Call> calls;
    void ApplyPose(Animator&, float time, float deltaTime) override { calls.push_back({time, deltaTime}); }
};
SKY_COMPONENT(CountingPose, Component);

// The legs share one motion half a cycle apart. LegR rests turned by 10 degrees about y, which
// shows whether a swing is added to the rest rotation or replaces it. Shoot lasts 30 frames and
// the Fall blend 15.
constexpr const char* kBody = R"({"objects": [{"name": "Body",
    "components": [
        {"type": "Animator", "parameters": [
            {"name": "Move", "type": "Float", "default": 0.25},
            {"name": "Fall", "type": "Bool"},
            {"name": "Shoot", "type": "Trigger"},
            {"name": "Count", "type": "Int", "default": 3}]},
        {"type": "ProceduralPose", "motions": [
            {"child": "LegL", "axis": [1, 0, 0], "amplitude": 30, "frequency": 1, "parameter": "Move"},
            {"child": "LegR", "axis": [1, 0, 0], "amplitude": 30, "frequency": 1, "phase": 180, "parameter": "Move"},
            {"child": "Arms/ArmR", "axis": [0, 0, 1], "amplitude": -90, "duration": 0.5, "parameter": "Shoot"},
            {"child": "Spine", "axis": [1, 0, 0], "amplitude": 60, "duration": 0.25, "parameter": "Fall"}]}],
    "children": [{"name": "LegL"}, {"name": "LegR", "rotation": [0, 10, 0]},
                 {"name": "Arms", "children": [{"name": "ArmR"}]}, {"name": "Spine"}]}]})";

class AnimatorTest : public ::testing::Test {
protected:
    // The scene file has to exist before the load. A logged error fails the setup, so no test runs
    // on a half-built body.
    void SetUp() override {
        assets.Write("scenes/Body.json", kBody);
        world = testing_support::MakeWorld(assets.dir());
        ASSERT_TRUE(world->LoadSceneNow("Body"));
        for (const auto& line : Log::Lines()) ASSERT_NE(line.level, LogLevel::Error) << line.text;
        body = world->FindByPath("/Body");
        animator = body->GetComponent<Animator>();
    }
    Transform& Limb(const char* path) { return body->Find(path)->transform(); }
    // Rounds to the nearest frame, as a float product just under a whole number would otherwise
    // lose one: 0.25 s is 15 frames, 0.6 s is 36.
    void Seconds(float s) { world->RunFrames(int(std::lround(s * 60.f))); }

    // Declared before the world so that it is destroyed after it: the folder outlives the world
    // that was given its path.
    testing_support::TempAssets assets;
    std::unique_ptr<World> world;
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
};

// Degrees of a rotation about `axis` (the rotation is taken to be about that axis).
float AngleAbout(const Quaternion& q, const Vector3& axis) {
    // A unit quaternion holds sin(a/2) times the axis in x, y, z and cos(a/2) in w, so atan2 gives
    // half the angle with its sign. For -90 degrees: atan2(-0.707, 0.707) is -45, doubled to -90.
    // The axis must have unit length.
    return 2.f * std::atan2(glm::dot(Vector3(q.x, q.y, q.z), axis), q.w) * kRad2Deg;
}

// The expected values lie above the largest int, so the casts make them negative; a hash is only
// an identity and its sign means nothing.
TEST_F(AnimatorTest, StringToHashIsFnv1aOfTheName) {
    EXPECT_EQ(Animator::StringToHash(""), int(0x811C9DC5u));
    EXPECT_EQ(Animator::StringToHash("a"), int(0xE40C292Cu));
    EXPECT_EQ(Animator::StringToHash("foobar"), int(0xBF9CF968u));
}

TEST_F(AnimatorTest, ParametersReadAndWriteByNameAndHashWithTheirDeclaredDefaults) {
    const int move = Animator::StringToHash("Move");
    const int fall = Animator::StringToHash("Fall");
    EXPECT_EQ(animator->GetFloat("Move"), 0.25f);
    EXPECT_EQ(animator->GetFloat(move), 0.25f);
    EXPECT_EQ(animator->GetInteger("Count"), 3);
    EXPECT_FALSE(animator->GetBool(fall));

    animator->SetFloat(move, 0.8f);
    EXPECT_EQ(animator->GetFloat("Move"), 0.8f);
    animator->SetBool("Fall", true);
    EXPECT_TRUE(animator->GetBool(fall));
    animator->SetInteger(Animator::StringToHash("Count"), -2);
    EXPECT_EQ(animator->GetInteger("Count"), -2);

    // Unknown names and other types read 0 or false, and writes to them change nothing.
    EXPECT_EQ(animator->GetFloat("Speed"), 0.f);
    EXPECT_FALSE(animator->GetBool(Animator::StringToHash("Speed")));
    animator->SetFloat("Speed", 1.f);
    EXPECT_EQ(animator->GetFloat("Speed"), 0.f);
    EXPECT_EQ(animator->GetFloat("Fall"), 0.f);
    // Each of these three writes would show if types were mixed up: the first would switch Fall
    // off, the second would zero Move's 0.8, the third would leave a trigger set on Move.
    animator->SetFloat("Fall", 0.f);
    animator->SetBool(move, false);
    animator->SetTrigger("Move");
    EXPECT_TRUE(animator->GetBool("Fall"));
    EXPECT_EQ(animator->GetFloat(move), 0.8f);
    EXPECT_FALSE(animator->GetTrigger("Move"));
    EXPECT_FALSE(animator->HasParameter("Speed"));
    EXPECT_EQ(animator->TypeOf(move), Animator::ParameterType::Float);
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilConsumedOnceOrReset) {
    const int shoot = Animator::StringToHash("Shoot");
    EXPECT_FALSE(animator->GetTrigger(shoot));
    animator->SetTrigger("Shoot");
    EXPECT_TRUE(animator->GetTrigger("Shoot"));
    EXPECT_TRUE(animator->GetTrigger(shoot));  // reading does not consume it
    // Consuming reports the trigger and clears it in one call, so the second call gets false,
    // whether it goes by name or by hash.
    EXPECT_TRUE(animator->ConsumeTrigger(shoot));
    EXPECT_FALSE(animator->ConsumeTrigger("Shoot"));
    EXPECT_FALSE(animator->GetTrigger(shoot));

    animator->SetTrigger(shoot);
    animator->SetTrigger(shoot);  // setting twice still fires once
    animator->ResetTrigger("Shoot");
    EXPECT_FALSE(animator->ConsumeTrigger(shoot));
    // Move is a Float, so there is no trigger to consume.
    EXPECT_FALSE(animator->ConsumeTrigger("Move"));
}

// The pose gets the animator's own clock, which adds up scaled frame times: 3/60 after three
// frames.
TEST_F(AnimatorTest, PosesRunEachLateUpdateWhileEnabledOnTheAnimatorsScaledClock) {
    SceneObject* obj = SceneObject::Create("Puppet");
    auto* anim = obj->AddComponent<Animator>();
    auto* pose = obj->AddComponent<CountingPose>();
    world->RunFrames(3);
    ASSERT_EQ(pose->calls.size(), 3u);
    EXPECT_NEAR(pose->calls[2].time, 3.f / 60.f, 1e-6f);
    EXPECT_NEAR(pose->calls[2].deltaTime, 1.f / 60.f, 1e-6f);

    // Disabling the animator stops its clock as well as its poses. The five frames are never made
    // up: time resumes from 3/60.
    anim->SetEnabled(false);
    world->RunFrames(5);
    EXPECT_EQ(pose->calls.size(), 3u);
    EXPECT_NEAR(anim->time(), 3.f / 60.f, 1e-6f);

    anim->SetEnabled(true);
    // At half speed one frame adds 0.5/60, hence 3.5/60 in total.
    Time::SetTimeScale(0.5f);
    world->RunFrame();
    ASSERT_EQ(pose->calls.size(), 4u);
    EXPECT_NEAR(pose->calls[3].time, 3.5f / 60.f, 1e-6f);

    pose->SetEnabled(false);  // a switched-off pose is skipped
    world->RunFrame();
    EXPECT_EQ(pose->calls.size(), 4u);
}

TEST_F(AnimatorTest, RunCycleSwingsTheLegsWithMoveAndLeavesThemAtRestAtZero) {
    const Quaternion restR = Limb("LegR").localRotation();
    // Move defaults to 0.25, which would already swing the legs, so it is zeroed before the first
    // frame. The clock then runs for 36 frames without moving them.
    animator->SetFloat("Move", 0.f);
    Seconds(0.6f);
    EXPECT_NEAR(AngleAbout(Limb("LegL").localRotation(), Vectors::Right), 0.f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; its
    // absolute value is compared.
    EXPECT_NEAR(std::fabs(glm::dot(Limb("LegR").localRotation(), restR)), 1.f, 1e-6f);

    for (float move : {1.f, 0.5f}) {
        animator->SetFloat("Move", move);
        world->RunFrames(7);
        // The motion runs at 1 cycle per second, so the phase is a full turn times the clock.
        // After 36 + 7 frames that is 43/60 of a turn, the sine is about -0.98, and at Move 1 the
        // left leg stands near -29.3 degrees.
        const float phase = 2.f * 3.14159265f * animator->time();
        const float left = AngleAbout(Limb("LegL").localRotation(), Vectors::Right);
        // Multiplying by the inverse rest rotation on the left strips LegR's 10 degrees about y
        // and leaves the swing alone, which AngleAbout can then measure about the x axis.
        const float right = AngleAbout(glm::inverse(restR) * Limb("LegR").localRotation(), Vectors::Right);
        EXPECT_NEAR(left, 30.f * move * std::sin(phase), 1e-3f) << move;
        EXPECT_NEAR(right, -left, 1e-3f) << move;  // half a cycle apart
        // Near a zero crossing the two checks above would also pass for legs that stand still, so
        // the swing has to be visible.
        EXPECT_GT(std::fabs(left), 1.f) << move;
    }
}

TEST_F(AnimatorTest, ShootTriggerRaisesTheArmOnceAndFallBlendsThePoseInAndOut) {
    auto armAngle = [&] { return AngleAbout(Limb("Arms/ArmR").localRotation(), Vectors::Forward); };
    auto spineAngle = [&] { return AngleAbout(Limb("Spine").localRotation(), Vectors::Right); };
    // The clock is running but nothing has fired, so the arm must still be at rest.
    world->RunFrames(2);
    EXPECT_NEAR(armAngle(), 0.f, 1e-4f);

    animator->SetTrigger("Shoot");
    world->RunFrame();  // consumed here; the motion starts at this frame's clock
    EXPECT_FALSE(animator->GetTrigger("Shoot"));
    Seconds(0.25f);     // half of its 0.5 s: the arm is fully up
    EXPECT_NEAR(armAngle(), -90.f, 1e-2f);
    // With this the full 0.5 s have passed since the trigger was consumed, and the arm is back
    // down.
    Seconds(0.25f);
    EXPECT_NEAR(armAngle(), 0.f, 1e-3f);
    Seconds(0.5f);
    EXPECT_NEAR(armAngle(), 0.f, 1e-4f);  // once only

    // The frame that first sees Fall already counts towards the blend, so three frames give 3/15
    // of 60, which is 12 degrees. The half second after that is longer than the blend needs and
    // shows that it stops at 60.
    animator->SetBool("Fall", true);
    world->RunFrames(3);  // 3 of the 15 frames of the blend
    EXPECT_NEAR(spineAngle(), 60.f * 3.f / 15.f, 1e-3f);
    Seconds(0.5f);
    EXPECT_NEAR(spineAngle(), 60.f, 1e-3f);
    animator->SetBool("Fall", false);
    // The way out takes the same 15 frames as the way in.
    Seconds(0.25f);
    EXPECT_NEAR(spineAngle(), 0.f, 1e-3f);
}

TEST_F(AnimatorTest, BadParameterDataIsAFaultNamingTheFieldAndBadPoseDataIsReported) {
    assets.Write("scenes/Broken.json", R"({"objects": [
        {"name": "Typo", "components": [{"type": "Animator", "parameters": [{"name": "Move", "type": "Flaot"}]}]},
        {"name": "WrongDefault", "components": [{"type": "Animator",
            "parameters": [{"name": "Fall", "type": "Bool", "default": 1}]}]},
        {"name": "HugeInt", "components": [{"type": "Animator",
            "parameters": [{"name": "Count", "type": "Int", "default": 99999999999}]}]},
        {"name": "HugeFloat", "components": [{"type": "Animator",
            "parameters": [{"name": "Move", "type": "Float", "default": 1e30}, {"name": "Count", "type": "Int"}]}]}]})");
    // Drops the lines logged so far, so that the errors collected below come from this load.
    Log::Clear();
    world->LoadSceneNow("Broken");
    std::vector<std::string> errors;
    for (const auto& line : Log::Lines())
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    // One error per faulty object, in scene order. HugeFloat adds none. The size is asserted first
    // because the checks below index into the list.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Typo (Animator.parameters): parameter \"Move\": type"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("WrongDefault (Animator.parameters): parameter \"Fall\": default"), std::string::npos)
        << errors[1];
    // 99999999999 exceeds 2147483647, the largest 32-bit integer.
    EXPECT_NE(errors[2].find("HugeInt (Animator.parameters): parameter \"Count\": default must be a 32-bit integer"),
              std::string::npos)
        << errors[2];
    // A float default that no int can hold is fine as a float (and never made an int).
    auto* huge = world->FindByPath("/HugeFloat")->GetComponent<Animator>();
    EXPECT_FLOAT_EQ(huge->GetFloat("Move"), 1e30f);
    // An Int declared without a default starts at 0.
    EXPECT_EQ(huge->GetInteger("Count"), 0);

    SceneObject* obj = SceneObject::Create("Puppet");
    auto* pose = obj->AddComponent<ProceduralPose>();
    pose->motions = {{"Missing", {1.f, 0.f, 0.f}, 10.f, 1.f, 0.f, "", 0.f},
                     {"", {0.f, 0.f, 0.f}, 10.f, 1.f, 0.f, "Move", 0.f}};
    std::vector<std::string> faults;
    pose->ConfigurationFaults(faults);
    // One fault for the missing Animator beside the pose, one for a child that does not exist and
    // one for an axis of zero length, which gives no direction to turn about.
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_NE(faults[0].find("Animator"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("motions[0].child"), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("motions[1].axis"), std::string::npos) << faults[2];

    // With an animator present the pose is now applied. Both motions have an amplitude of 10, so
    // one that ran on the object itself would turn it away from the identity, written here with w
    // first.
    obj->AddComponent<Animator>();
    world->RunFrames(2);  // the faulty motions do nothing
    EXPECT_EQ(obj->transform().localRotation(), Quaternion(1.f, 0.f, 0.f, 0.f));
}

} // namespace animator_test
