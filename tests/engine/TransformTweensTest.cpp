/*
 * Runs transform, material and setter tweens on a simulated clock and checks their values midway,
 * at the end and after a kill or a destroyed target. Tests start tweens through the static
 * helpers, advance the world by whole frames, then read the object back. Most midway checks use
 * linear easing so that the expected value is a plain average. Destruction takes effect at the end
 * of a frame, so those tests run one more frame before judging. Completion counters tell a tween
 * that finished from one that was ended early.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "toolkit/ext/TweenExt.h"

using namespace engine;

namespace transform_tweens_test {

// Something for tweens and kills to be owned by.
class TweenOwner : public Component {};
SKY_COMPONENT(TweenOwner, Component);

// The label is added to the failure text, since table-driven tests call this from one line for
// many cases.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

class TransformTweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = testing_support::MakeWorld();
        obj = SceneObject::Create("Mover");
    }
    // The world runs at 60 frames a second.
    void Seconds(float s) { world->RunFrames(int(std::lround(s * 60.f))); }
    // The manager belongs to the world, so each test starts with no tweens left over from another.
    TweenManager& tweens() { return world->tweens(); }

    std::unique_ptr<World> world;
    SceneObject* obj = nullptr;
};

TEST_F(TransformTweensTest, PositionsAxesAndScalesReachTheirEndsInWorldOrLocalSpace) {
    // Under a parent that is moved and scaled, world and local targets differ.
    SceneObject* base = SceneObject::Create("Base");
    base->transform().SetPosition({10.f, 0.f, 0.f});
    base->transform().SetLocalScale(Vector3(2.f));
    // One row of the table: start launches the tween, read picks the space to compare in, and half
    // and end are the values expected after 0.5 and 1 second.
    struct Case {
        const char* name;
        std::function<void(Transform&)> start;
        std::function<Vector3(const Transform&)> read;
        Vector3 half, end;
    };
    auto worldPos = [](const Transform& t) { return t.position(); };
    auto local = [](const Transform& t) { return t.localPosition(); };
    auto scale = [](const Transform& t) { return t.localScale(); };
    // Objects start at the base's origin, world (10,0,0). DOMove aims at a world point, so halfway
    // to x 14 is 12. DOLocalMove aims at local (1,2,3), which the base's scale of 2 and offset of
    // 10 turn into world (12,4,6). The remaining rows read local values, where the base plays no
    // part.
    const std::vector<Case> cases = {
        {"DOMove", [](Transform& t) { TransformTweens::DOMove(t, {14.f, 2.f, 0.f}, 1.f).SetEase(Ease::Linear); },
         worldPos, {12.f, 1.f, 0.f}, {14.f, 2.f, 0.f}},
        {"DOLocalMove", [](Transform& t) { TransformTweens::DOLocalMove(t, {1.f, 2.f, 3.f}, 1.f).SetEase(Ease::Linear); },
         worldPos, {11.f, 2.f, 3.f}, {12.f, 4.f, 6.f}},
        {"DOLocalMoveX and Y at once",
         [](Transform& t) {
             // Two tweens run on one transform together. Each may write only its own axis; writing
             // the whole position would undo the other's progress.
             TransformTweens::DOLocalMoveX(t, -2.f, 1.f).SetEase(Ease::Linear);
             TransformTweens::DOLocalMoveY(t, 4.f, 1.f).SetEase(Ease::Linear);
         },
         local, {-1.f, 2.f, 0.f}, {-2.f, 4.f, 0.f}},
        {"DOLocalMoveZ", [](Transform& t) { TransformTweens::DOLocalMoveZ(t, 6.f, 1.f).SetEase(Ease::Linear); },
         local, {0.f, 0.f, 3.f}, {0.f, 0.f, 6.f}},
        {"DOScale uniform", [](Transform& t) { TransformTweens::DOScale(t, 0.f, 1.f).SetEase(Ease::Linear); },
         scale, Vector3(0.5f), Vector3(0.f)},
        {"DOScale per axis",
         [](Transform& t) { TransformTweens::DOScale(t, Vector3(3.f, 1.f, 2.f), 1.f).SetEase(Ease::Linear); },
         scale, {2.f, 1.f, 1.5f}, {3.f, 1.f, 2.f}},
    };
    for (const Case& c : cases) {
        // A new object per row means each tween starts from local position zero and scale one,
        // whatever the row before did.
        SceneObject* o = SceneObject::Create(c.name, base);
        c.start(o->transform());
        Seconds(0.5f);
        ExpectNear(c.read(o->transform()), c.half, std::string(c.name) + " half way");
        Seconds(0.5f);
        ExpectNear(c.read(o->transform()), c.end, std::string(c.name) + " at the end");
        // Finished tweens must leave the manager by themselves, or the next row would start with a
        // count above zero.
        EXPECT_EQ(tweens().ActiveCount(), 0) << c.name;
    }
}

TEST_F(TransformTweensTest, RotationsTurnTheShortestWayAndEndOnTheAnglesAsked) {
    Transform& t = obj->transform();
    t.SetLocalEulerAngles({0.f, 10.f, 0.f});
    // From 10 to 350 the short way is -20 degrees, so the midpoint is 0. The check goes through
    // DeltaAngle because a reading just under 360 is also correct.
    TransformTweens::DOLocalRotate(t, {0.f, 350.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Seconds(0.5f);
    // Through 0, not the long way through 180.
    EXPECT_NEAR(DeltaAngle(0.f, t.localEulerAngles().y), 0.f, 1e-3f);
    Seconds(0.5f);
    // Exact comparison: the last step must land on the requested angles and read back as them,
    // without rounding left from interpolation.
    EXPECT_EQ(t.localEulerAngles(), Vector3(0.f, 350.f, 0.f));

    // A quarter turn given as 270 degrees goes back by 90.
    t.SetLocalRotation(Quaternion(1.f, 0.f, 0.f, 0.f));
    // 270 degrees is the same orientation as -90, and half of that is -45. This tween is left
    // running; the part below works on other objects.
    TransformTweens::DOLocalRotateQuaternion(t, AngleAxis(270.f, Vectors::Up), 1.f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(DeltaAngle(0.f, t.localEulerAngles().y), -45.f, 1e-3f);

    // World rotation under a turned parent.
    SceneObject* base = SceneObject::Create("Base");
    base->transform().SetEulerAngles({0.f, 90.f, 0.f});
    SceneObject* child = SceneObject::Create("Child", base);
    // The child starts with no local rotation, so its world yaw is the parent's 90. Halfway to 60
    // is 75, and the final local yaw is 60 - 90 = -30, read as 330.
    TransformTweens::DORotate(child->transform(), {0.f, 60.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(child->transform().eulerAngles().y, 75.f, 1e-3f);
    Seconds(0.5f);
    EXPECT_NEAR(child->transform().eulerAngles().y, 60.f, 1e-3f);
    EXPECT_NEAR(child->transform().localEulerAngles().y, 330.f, 1e-3f);
}

TEST_F(TransformTweensTest, LookAtAboutTheVerticalTurnsOnlyTheYaw) {
    Transform& t = obj->transform();
    t.SetPosition({1.f, 0.f, 1.f});
    t.SetEulerAngles({20.f, 0.f, 0.f});  // pitched down; the turn keeps that
    // The y part of forward depends on pitch alone while there is no roll, so it must stay
    // constant through the turn.
    const float height = (t.rotation() * Vectors::Forward).y;
    // The point lies 10 along x and 7 up. With the Y constraint the height is ignored, leaving a
    // yaw from 0 to 90 degrees, 45 at half time.
    TransformTweens::DOLookAt(t, {11.f, 7.f, 1.f}, 1.f, AxisConstraint::Y).SetEase(Ease::Linear);
    Seconds(0.5f);
    const Vector3 mid = t.rotation() * Vectors::Forward;
    EXPECT_NEAR(mid.y, height, 1e-5f);
    EXPECT_NEAR(std::atan2(mid.x, mid.z) * kRad2Deg, 45.f, 1e-3f);
    Seconds(0.5f);
    ExpectNear(t.eulerAngles(), {20.f, 90.f, 0.f}, "yaw turned, pitch kept", 1e-3f);

    // Unconstrained: forward points straight at the point.
    TransformTweens::DOLookAt(t, {1.f, 4.f, 4.f}, 0.5f);
    Seconds(0.5f);
    // The offset from (1,0,1) to (1,4,4) is (0,4,3) with length 5, giving the direction (0, 0.8,
    // 0.6). Only the end is checked, so the default ease does not matter.
    ExpectNear(t.rotation() * Vectors::Forward, glm::normalize(Vector3(0.f, 4.f, 3.f)), "looking at the point");
}

TEST_F(TransformTweensTest, KillingByObjectTransformOrComponentEndsItsTweensWithoutCompleting) {
    // Each case also starts the tweens of the targets it adds on top of the object's own.
    struct Case {
        const char* name;
        // These flags add one tween aimed at the transform and one aimed at the component, which
        // raises the expected kill count.
        bool transformTarget, componentTarget;
        std::function<int(SceneObject&, TweenOwner&)> kill;
        int killed;
    };
    // The base count is 2, the move and the orient. Killing by transform also takes the
    // transform-targeted tween, making 3, and killing by component reaches the object's and
    // transform's tweens as well as its own, making 4.
    const std::vector<Case> cases = {
        {"TweenManager::Kill(object)", false, false,
         [](SceneObject& o, TweenOwner&) { return TweenManager::Current()->Kill(&o); }, 2},
        {"TransformTweens::Kill(transform)", true, false,
         [](SceneObject& o, TweenOwner&) { return TransformTweens::Kill(o.transform()); }, 3},
        {"TransformTweens::Kill(component)", true, true,
         [](SceneObject&, TweenOwner& c) { return TransformTweens::Kill(c); }, 4},
    };
    for (const Case& c : cases) {
        SceneObject* o = SceneObject::Create(c.name);
        auto* owner = o->AddComponent<TweenOwner>();
        int completions = 0;
        auto count = [&completions] { ++completions; };
        TransformTweens::DOMove(o->transform(), {10.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).OnComplete(count);
        // Moves and turns together but counts as a single tween in the totals above.
        toolkit::TweenExt::DOLocalOrient(o->transform(), {{0.f, 5.f, 0.f}, {0.f, 90.f, 0.f}}, 1.f).OnComplete(count);
        if (c.transformTarget)
            tweens().To([] { return 0.f; }, [](float) {}, 1.f, 1.f).SetTarget(&o->transform()).OnComplete(count);
        if (c.componentTarget) tweens().DelayedCall(1.f, count).SetTarget(owner);
        Seconds(0.5f);
        const Vector3 killedAt = o->transform().position();
        EXPECT_EQ(c.kill(*o, *owner), c.killed) << c.name;
        // A second kill finds nothing, so killed tweens are not counted twice even before another
        // frame has run.
        EXPECT_EQ(c.kill(*o, *owner), 0) << c.name;
        // Half a second was left on each tween, so a survivor would complete within this time and
        // raise the counter.
        Seconds(1.f);
        EXPECT_EQ(completions, 0) << c.name;
        EXPECT_EQ(o->transform().position(), killedAt) << c.name;
        EXPECT_EQ(tweens().ActiveCount(), 0) << c.name;
    }
}

TEST_F(TransformTweensTest, ADestroyedObjectsTweensEndWithoutCompletingAndOthersRunOn) {
    SceneObject* other = SceneObject::Create("Other");
    int deadCompletions = 0, otherCompletions = 0;
    // The handles are kept so their state can be asked for after the object is gone.
    auto move = TransformTweens::DOMove(obj->transform(), {4.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++deadCompletions; });
    auto orient = toolkit::TweenExt::DOLocalOrient(obj->transform(), {{0.f, 1.f, 0.f}, {0.f, 45.f, 0.f}}, 1.f)
                      .OnComplete([&] { ++deadCompletions; });
    auto late = TransformTweens::DOScale(obj->transform(), 2.f, 1.f).SetDelay(0.5f).OnComplete([&] { ++deadCompletions; });
    // One sequence with a leg on each object: it goes as a whole with the dead one.
    Sequence both = tweens().NewSequence();
    both.Append(TransformTweens::DOMove(other->transform(), {0.f, 0.f, 9.f}, 1.f))
        .Join(TransformTweens::DOLocalMoveY(obj->transform(), 3.f, 1.f));
    both.OnComplete([&] { ++deadCompletions; });
    auto alone = TransformTweens::DOLocalRotate(other->transform(), {0.f, 30.f, 0.f}, 1.f).OnComplete([&] {
        ++otherCompletions;
    });

    Seconds(0.25f);
    SceneObject::Destroy(obj);  // gone at the end of this frame
    world->RunFrame();
    // Longer than all the tweens need, including the delayed one, which would end at 1.5 seconds.
    // A tween that had merely run on would therefore show up in the completion count.
    Seconds(2.f);
    EXPECT_EQ(deadCompletions, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(orient.IsActive());
    EXPECT_FALSE(late.IsActive());  // still in its delay when the object died
    EXPECT_FALSE(both.IsActive());
    // The other object's leg stops short of 9 although that object is alive, because its sequence
    // ended with the dead one.
    EXPECT_LT(other->transform().position().z, 9.f);
    // This rotation stands outside the sequence, so it finishes normally.
    EXPECT_EQ(otherCompletions, 1);
    EXPECT_NEAR(other->transform().localEulerAngles().y, 30.f, 1e-4f);
    EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TransformTweensTest, MaterialTweensWriteColoursAndFloatsTargetTheMaterialAndEndWithIt) {
    Material m;
    m.SetFloat("_Brightness", 1.f);
    int completions = 0;
    TransformTweens::DOColor(m, Colors::Black, 1.f).SetEase(Ease::Linear);
    TransformTweens::DOColor(m, "_OtlColor", {0.f, 1.f, 0.f, 1.f}, 1.f).SetEase(Ease::Linear);
    // From 1 to 3 in one second, so 2 at half time. Only this tween carries the counter, hence a
    // single completion below.
    TransformTweens::DOFloat(m, "_Brightness", 3.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Seconds(0.5f);
    // The conversion drops alpha, leaving red, green and blue to compare.
    ExpectNear(Vector3(m.color), Vector3(0.5f), "main colour half way");
    EXPECT_FLOAT_EQ(m.GetColor("_OtlColor").g, 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Brightness"), 2.f);
    Seconds(0.5f);
    EXPECT_EQ(m.color, Colors::Black);
    EXPECT_EQ(m.GetFloat("_Brightness"), 3.f);
    EXPECT_EQ(completions, 1);

    TransformTweens::DOFloat(m, "_Brightness", 0.f, 1.f).OnComplete([&] { ++completions; });
    // Returns 1 because the three earlier tweens on this material have already finished. No frame
    // has run since the new one started, so the value must still be 3.
    EXPECT_EQ(tweens().Kill(&m), 1);
    Seconds(1.f);
    EXPECT_EQ(m.GetFloat("_Brightness"), 3.f);

    // A material that dies with its renderer, and one held by a shared pointer.
    SceneObject* holder = SceneObject::Create("Holder");
    auto* renderer = holder->AddComponent<TweenOwner>();
    auto kept = std::make_shared<Material>(m);  // outlives the tween's owner
    // The last argument ties the tween to a component: the material survives through kept, yet the
    // tween must stop when that component goes.
    auto owned = TransformTweens::DOColor(*kept, Colors::White, 1.f, renderer).OnComplete([&] { ++completions; });
    auto shared = std::make_shared<Material>();
    auto viaShared = TransformTweens::DOFloat(shared, "_Intensity", 5.f, 1.f).OnComplete([&] { ++completions; });
    Seconds(0.25f);
    SceneObject::Destroy(holder);
    // Drops the test's only reference. The running tween must end with the material and not
    // complete.
    shared.reset();
    world->RunFrame();
    // Read after the frame in which the holder goes, since the tween may still write during that
    // frame.
    const Color whenGone = kept->color;
    Seconds(1.f);
    EXPECT_EQ(kept->color, whenGone);
    EXPECT_FALSE(owned.IsActive());
    EXPECT_FALSE(viaShared.IsActive());
    // A full second has passed for both tweens by now, so being inactive would not be enough to
    // show an early end; the unchanged count is.
    EXPECT_EQ(completions, 1);
}

TEST_F(TransformTweensTest, FloatThroughASetterTargetsTheOwnersObjectAndEndsWithTheOwner) {
    auto* owner = obj->AddComponent<TweenOwner>();
    float value = 0.f;
    // The tween reads and writes a local variable through the two lambdas, so that variable has to
    // outlive it.
    TransformTweens::DOFloat(*owner, [&] { return value; }, [&](float v) { value = v; }, 8.f, 1.f)
        .SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(value, 4.f);
    // The component was passed in, but the tween is found through its scene object.
    EXPECT_EQ(tweens().Kill(obj), 1);

    int completions = 0;
    // Starts from the 4 left by the killed tween, as the getter supplies the start value.
    auto h = TransformTweens::DOFloat(*owner, [&] { return value; }, [&](float v) { value = v; }, 0.f, 1.f)
                 .OnComplete([&] { ++completions; });
    Component::Destroy(owner);
    world->RunFrame();  // the owner goes at the end of this frame
    const float whenGone = value;
    Seconds(1.f);
    EXPECT_EQ(value, whenGone);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TransformTweensTest, OrientTweensMovePositionAndRotationTogetherWithTheEase) {
    SceneObject* base = SceneObject::Create("Rig");
    base->transform().SetPosition({0.f, 10.f, 0.f});
    SceneObject* cam = SceneObject::Create("Camera", base);
    int completions = 0;
    // Position and yaw share one eased fraction: at 0.125 of the way, 4 gives x = 0.5 and 90 gives
    // 11.25 degrees.
    toolkit::TweenExt::DOLocalOrient(cam->transform(), {{4.f, 0.f, 0.f}, {0.f, 90.f, 0.f}}, 1.f, Ease::InOutQuad)
        .OnComplete([&] { ++completions; });
    Seconds(0.25f);  // in-out quadratic at a quarter: 2 × 0.25² = 0.125 of the way
    EXPECT_NEAR(cam->transform().localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(cam->transform().localEulerAngles().y, 11.25f, 1e-3f);
    Seconds(0.75f);
    EXPECT_EQ(cam->transform().localPosition(), Vector3(4.f, 0.f, 0.f));
    EXPECT_EQ(cam->transform().localEulerAngles(), Vector3(0.f, 90.f, 0.f));
    EXPECT_EQ(completions, 1);

    // World placement: the same target seen from the world.
    toolkit::TweenExt::DOOrient(cam->transform(), {{1.f, 2.f, 3.f}, {0.f, 180.f, 0.f}}, 0.5f);
    Seconds(0.5f);
    ExpectNear(cam->transform().position(), {1.f, 2.f, 3.f}, "world position");
    EXPECT_NEAR(cam->transform().eulerAngles().y, 180.f, 1e-3f);
}

TEST_F(TransformTweensTest, RealTimeDelayedCallsAreNotStretchedByTheTimeScale) {
    // At 60 frames a second, each frame now adds 1/60 second of real time but only 1/120 of scaled
    // time.
    Time::SetTimeScale(0.5f);
    int real = 0, scaled = 0;
    // The final true selects real time, so this call is due on frame 60 and the scaled one below
    // on frame 120.
    tweens().DelayedCall(1.f, [&] { ++real; }, true);
    tweens().DelayedCall(1.f, [&] { ++scaled; });
    // Stops one frame short, so that firing too early is caught as well as firing too late.
    world->RunFrames(59);
    EXPECT_EQ(real, 0);
    world->RunFrame();
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    world->RunFrames(59);
    EXPECT_EQ(scaled, 0);
    world->RunFrame();
    EXPECT_EQ(scaled, 1);
    // The real-time call must not fire again during the second set of 60 frames.
    EXPECT_EQ(real, 1);
}

} // namespace transform_tweens_test
