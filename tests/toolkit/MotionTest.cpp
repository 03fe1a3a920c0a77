/*
 * Runs the motion and layout components in a real world, frame by frame, and reads the outcome
 * from the transforms. Pulse and rotation tests take sixty frames as one second, so speeds and
 * delays translate directly into frame counts. Layout tests build a box with known bounds under
 * the object and call the tool directly, with no frame needed except where BoxScale first has to
 * take its reference scale. Exact comparisons are used where a component has to land on a value,
 * and tolerances where rotations or timing are involved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "TestWorld.h"
#include "ToolkitTestUtil.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "toolkit/components/Billboard.h"
#include "toolkit/components/BoxScale.h"
#include "toolkit/components/MoveBounds.h"
#include "toolkit/components/MoveSeats.h"
#include "toolkit/components/NormalizeScale.h"
#include "toolkit/components/ObjectRotate.h"
#include "toolkit/components/PermanentPulse.h"
#include "toolkit/components/QuickPulse.h"
#include "toolkit/components/RotateJammed.h"
#include "toolkit/ext/Handy.h"

using engine::SceneObject;
using engine::Vector3;
using toolkit_test::Near;

namespace {

// The length of one frame in seconds, used to turn frame numbers into times.
constexpr float kFrame = 1.f / 60.f;

class Motion : public ::testing::Test {
protected:
    std::unique_ptr<engine::World> world = testing_support::MakeWorld();

    SceneObject* Make(const char* name, SceneObject* parent = nullptr) { return world->CreateObject(name, parent); }
    // A unit cube drawn at `center` with `size`, below `parent`: boxes for the bounds tools.
    SceneObject* Box(SceneObject* parent, const Vector3& center, const Vector3& size) {
        SceneObject* b = Make("Box", parent);
        // The position is a world one, but the scale is local: under a parent of scale 2 a box of
        // size 4 is drawn 8 wide.
        b->transform().SetPosition(center);
        b->transform().SetLocalScale(size);
        b->AddComponent<engine::MeshRenderer>();
        return b;
    }
};

// Counts the end notices, which tells a pulse that ran to its end from one that was stopped or
// restarted, and shows a notice sent twice.
class CountingPulse : public toolkit::QuickPulse {
public:
    int ended = 0;
    void PulseEnded() override { ++ended; }
};

} // namespace

// ---- Pulses

TEST_F(Motion, TwoPhasePulseOfAnObjectOfScaleTwo) {
    SceneObject* o = Make("Coin");
    o->transform().SetLocalScale(Vector3(2.f));
    auto* pulse = o->AddComponent<CountingPulse>();
    pulse->inSpeed = 5.f;
    pulse->MakePulse();

    std::vector<float> scales;
    int peakFrame = -1, endFrame = -1;
    // Stops at the first end notice; the limit of 60 frames keeps a pulse that never ends from
    // hanging the test.
    for (int f = 1; f <= 60 && endFrame < 0; ++f) {
        world->RunFrame();
        scales.push_back(o->transform().localScale().x);
        // Compared exactly on purpose: the rising phase must land on the peak itself, 1.15 times
        // the resting 2, and not merely come near it.
        if (peakFrame < 0 && scales.back() == 2.3f) peakFrame = f;
        if (pulse->ended == 1) endFrame = f;
    }
    // Each phase takes 1 / 5 second plus a frame.
    EXPECT_NEAR(peakFrame * kFrame, 0.2f, 2.5f * kFrame);
    // 0.2 seconds are 12 frames, and the tolerance allows two and a half frames either way for the
    // frame that finishes a phase.
    EXPECT_NEAR((endFrame - peakFrame) * kFrame, 0.2f, 2.5f * kFrame);
    EXPECT_EQ(o->transform().localScale(), Vector3(2.f));
    EXPECT_EQ(*std::max_element(scales.begin(), scales.end()), 2.3f);
    // Together with the maximum above, this shows that a two-phase pulse neither overshoots its
    // peak nor dips below rest.
    EXPECT_GE(*std::min_element(scales.begin(), scales.end()), 2.f);
    // Half a second more, to show that the end is reported once and not again on later frames.
    world->RunFrames(30);
    EXPECT_EQ(pulse->ended, 1);
}

TEST_F(Motion, ThreePhasePulseDipsBelowRestBeforeSettling) {
    SceneObject* o = Make("Coin");
    auto* pulse = o->AddComponent<CountingPulse>();
    pulse->threePhase = true;
    // At 6 a phase reaches t = 1 where the easing is still short of its end (0.982):
    // only the snap lands it on the exact value.
    pulse->inSpeed = pulse->outSpeed = pulse->normalSpeed = 6.f;
    pulse->MakePulse();
    // Starts at the resting scale, so anything lower must come from the dip.
    float lowest = 1.f;
    for (int f = 0; f < 120 && pulse->ended == 0; ++f) {
        world->RunFrame();
        lowest = std::min(lowest, o->transform().localScale().x);
    }
    EXPECT_EQ(pulse->ended, 1);
    // An exact match again: without the snap the phase would stop short of 0.95.
    EXPECT_EQ(lowest, 0.95f);
    EXPECT_EQ(o->transform().localScale().x, 1.f);
}

TEST_F(Motion, MakePulseDuringAPulseRestartsFromTheCurrentScale) {
    SceneObject* o = Make("Coin");
    o->transform().SetLocalScale(Vector3(2.f));
    auto* pulse = o->AddComponent<CountingPulse>();
    pulse->MakePulse();
    world->RunFrames(6);
    const float reached = o->transform().localScale().x;
    // The test means something only if the scale has clearly left its resting 2 before the
    // restart.
    ASSERT_GT(reached, 2.1f);
    pulse->MakePulse();
    // The restart eases up from where it was instead of jumping back to rest.
    for (int f = 0; f < 12; ++f) {
        world->RunFrame();
        EXPECT_GE(o->transform().localScale().x, reached);
    }
    world->RunFrames(60);
    EXPECT_EQ(pulse->ended, 1);  // the first pulse never finished
    // The object returns to the scale it had before the first pulse, so the restart must not take
    // the half-grown scale as the new rest.
    EXPECT_EQ(o->transform().localScale().x, 2.f);
}

TEST_F(Motion, PermanentPulseRepeatsUntilStoppedInItsDelay) {
    SceneObject* o = Make("Coin");
    auto* pulse = o->AddComponent<toolkit::PermanentPulse>();
    // Two seconds are 120 frames, longer than the 60 frames watched first, so the second pulse
    // cannot fall into that window.
    pulse->pulseDelay = 2.f;
    pulse->StartPulse();
    // Counts the frames in which the scale leaves exactly 1 upwards. This needs each pulse to
    // settle on exactly 1, and a pulse already under way at the start is not counted.
    auto pulsesIn = [&](int frames) {
        int rises = 0;
        float last = o->transform().localScale().x;
        for (int f = 0; f < frames; ++f) {
            world->RunFrame();
            const float s = o->transform().localScale().x;
            if (last == 1.f && s > 1.f) ++rises;
            last = s;
        }
        return rises;
    };
    EXPECT_EQ(pulsesIn(60), 1);  // the first pulse, then into the delay
    EXPECT_TRUE(pulse->IsInvoking("MakePulse"));
    EXPECT_EQ(pulsesIn(120), 1);  // it comes back by itself
    while (!pulse->IsInvoking("MakePulse")) world->RunFrame();
    // The loop above has waited until no pulse is running and the next one is merely scheduled, so
    // stopping has to cancel that pending call.
    pulse->StopPulse();
    EXPECT_FALSE(pulse->IsInvoking("MakePulse"));
    // 300 frames are five seconds, more than twice the delay, so a call that survived would show.
    EXPECT_EQ(pulsesIn(300), 0);
    EXPECT_EQ(o->transform().localScale(), Vector3(1.f));
}

TEST_F(Motion, StopPulseMidwayRestoresTheRestingScale) {
    SceneObject* o = Make("Coin");
    o->transform().SetLocalScale(Vector3(-3.f));  // a mirrored object pulses by its size
    auto* pulse = o->AddComponent<CountingPulse>();
    pulse->MakePulse();
    world->RunFrames(5);
    // Already positive while growing: the pulse works with the size 3, not with the -3 that was
    // set.
    EXPECT_GT(o->transform().localScale().x, 3.f);
    pulse->StopPulse();
    world->RunFrames(60);
    // The rest that is restored is the size, so the scale comes back as 3. The wait before it
    // shows that no phase goes on after the stop.
    EXPECT_EQ(o->transform().localScale(), Vector3(3.f));
    // A stopped pulse does not count as ended.
    EXPECT_EQ(pulse->ended, 0);
}

// ---- Rotation

TEST_F(Motion, ObjectRotateTurnsAgainstItsSpeed) {
    SceneObject* o = Make("Fan");
    // Starting at 180 keeps the result clear of the wrap at 0: one second at speed 90 goes down to
    // 90.
    o->transform().SetEulerAngles({0.f, 180.f, 0.f});
    auto* rotate = o->AddComponent<toolkit::ObjectRotate>();
    rotate->type = toolkit::Axis::Y;
    rotate->speed = 90.f;
    world->RunFrames(60);
    EXPECT_NEAR(o->transform().eulerAngles().y, 90.f, 1e-3f);
    rotate->StopRotation();
    world->RunFrames(30);
    EXPECT_NEAR(o->transform().eulerAngles().y, 90.f, 1e-3f);
}

TEST_F(Motion, RandomStartAngleFollowsTheSignOfTheSpeed) {
    SceneObject* o = Make("Fan");
    o->transform().SetEulerAngles({0.f, 0.f, 50.f});
    auto* rotate = o->AddComponent<toolkit::ObjectRotate>();
    rotate->type = toolkit::Axis::Z;
    // With the turning switched off, the change after one frame is the random start alone.
    rotate->isRotating = false;
    rotate->randomize = true;
    rotate->fullRandom = false;
    // Equal ends make the random draw predictable: always 10. The negative speed turns it into 50
    // - 10 = 40.
    rotate->randomRange = {10.f, 10.f};
    rotate->speed = -5.f;
    world->RunFrame();
    EXPECT_NEAR(o->transform().eulerAngles().z, 40.f, 1e-4f);
}

TEST_F(Motion, RotateJammedPassesNinetyOnXWithoutTheOtherAnglesDrifting) {
    // Under a parent the world angles are read back from the rotation, where x beyond 90
    // comes out folded (180 - x, with y and z turned half round).
    SceneObject* parent = Make("Mount");
    SceneObject* o = Make("Wheel", parent);
    o->transform().SetEulerAngles({60.f, 30.f, 45.f});
    auto* jammed = o->AddComponent<toolkit::RotateJammed>();
    jammed->type = toolkit::Axis::X;
    // A negative speed raises the angle, so one second takes x from 60 through 90 to 120.
    jammed->speed = -60.f;
    jammed->isRotating = true;
    world->RunFrames(60);
    const engine::Quaternion expected = engine::EulerToQuat({120.f, 30.f, 45.f});
    // A quaternion and its negative describe the same rotation, hence the absolute value; a dot
    // product of 1 means that the two agree.
    EXPECT_NEAR(std::fabs(glm::dot(o->transform().rotation(), expected)), 1.f, 1e-5f);

    // ObjectRotate on the same turn reads the folded angles back and goes astray.
    SceneObject* other = Make("Wheel2", parent);
    other->transform().SetEulerAngles({60.f, 30.f, 45.f});
    auto* plain = other->AddComponent<toolkit::ObjectRotate>();
    plain->type = toolkit::Axis::X;
    plain->speed = -60.f;
    world->RunFrames(60);
    EXPECT_LT(std::fabs(glm::dot(other->transform().rotation(), expected)), 0.999f);
}

// Both rotations turn the object `axis` names, in local space under a turned parent,
// and take a random start from the angle the object has, in the direction of the speed.
TEST_F(Motion, BothRotationsTurnTheNamedObjectInLocalSpaceFromARandomStart) {
    // A generic lambda, so both rotation classes run through the same steps as long as they share
    // these member names.
    auto check = [&](auto* rotate, const char* what) {
        SCOPED_TRACE(what);
        SceneObject* parent = Make("Mount");
        // The parent's turn makes world and local z different axes; turning about the wrong one
        // would show up in the local y checked below.
        parent->transform().SetEulerAngles({0.f, 40.f, 0.f});
        SceneObject* target = Make("Blade", parent);
        target->transform().SetLocalEulerAngles({0.f, 0.f, 50.f});
        // The pulse is never started. It is there as a component of the target, through which the
        // rotation finds the object to turn.
        rotate->axis = target->AddComponent<toolkit::QuickPulse>();
        rotate->type = toolkit::Axis::Z;
        rotate->space = engine::Space::Self;
        rotate->isRotating = true;
        rotate->randomize = true;
        rotate->fullRandom = false;
        rotate->randomRange = {10.f, 10.f};
        rotate->speed = -30.f;
        world->RunFrames(60);  // starts at 50 - 10, then a second at 30 degrees a second
        const Vector3 local = target->transform().localEulerAngles();
        // The start offset gives 50 - 10 = 40, and one second at 30 degrees adds 30.
        EXPECT_NEAR(local.z, 70.f, 1e-3f);
        EXPECT_NEAR(local.y, 0.f, 1e-3f);
        EXPECT_NEAR(rotate->gameObject().transform().eulerAngles().z, 0.f, 1e-4f);  // the holder stays
    };
    check(Make("Holder")->AddComponent<toolkit::ObjectRotate>(), "ObjectRotate");
    check(Make("Holder")->AddComponent<toolkit::RotateJammed>(), "RotateJammed");
}

// ---- Billboard

TEST_F(Motion, BillboardFacesTheCameraWithinItsTilt) {
    SceneObject* cam = Make("Camera");
    cam->AddComponent<engine::Camera>();
    SceneObject* o = Make("Sign");
    o->transform().SetPosition({0.f, 0.f, 0.f});
    auto* board = o->AddComponent<toolkit::Billboard>();
    board->maxAngle = 30.f;

    cam->transform().SetPosition({0.f, 0.f, -10.f});
    world->RunFrame();
    // At the same height no tilt is needed, so forward points straight at the camera.
    EXPECT_TRUE(Near(o->transform().forward(), {0.f, 0.f, -1.f}, 1e-5f));

    // Straight above, where no heading can be derived from the direction, steeply above, and
    // steeply below. All three lie beyond 30 degrees of elevation, so the tilt must stop at the
    // limit.
    for (const Vector3& camPos : {Vector3(0.f, 10.f, 0.f), Vector3(3.f, 10.f, -1.f), Vector3(0.f, -10.f, 2.f)}) {
        cam->transform().SetPosition(camPos);
        world->RunFrame();
        // Folded first, because an upward tilt may be read back as 330, and taken without its
        // sign, as the camera is above in two cases and below in one.
        EXPECT_NEAR(std::fabs(toolkit::Handy::ArcedAngle(o->transform().eulerAngles().x)), 30.f, 1e-3f)
            << camPos.x << ", " << camPos.y << ", " << camPos.z;
    }
}

TEST_F(Motion, BillboardOnlyXKeepsItsHeadingAndMirrors) {
    SceneObject* cam = Make("Camera");
    cam->AddComponent<engine::Camera>();
    // Off to the side along x, so a sign free to turn would change its heading towards it. The
    // heading of 180 expected below does not follow the camera.
    cam->transform().SetPosition({10.f, 5.f, 0.f});
    SceneObject* o = Make("Sign");
    auto* board = o->AddComponent<toolkit::Billboard>();
    board->onlyX = true;
    board->mirrorX = true;
    world->RunFrame();
    EXPECT_NEAR(o->transform().eulerAngles().y, 180.f, 1e-3f);
    EXPECT_EQ(o->transform().localScale().x, -1.f);
    world->RunFrame();
    EXPECT_EQ(o->transform().localScale().x, -1.f);  // mirrored once, not flipped back
}

// ---- Layout by bounds

TEST_F(Motion, MoveUpPutsTheBottomOfTheBoundsOnTheOrigin) {
    SceneObject* o = Make("Crate");
    Box(o, {0.f, 3.5f, 0.f}, {1.f, 3.f, 1.f});  // y from 2 to 5
    auto* move = o->AddComponent<toolkit::MoveBounds>();
    // The box carries a renderer and no collider, so the tool has to be told to measure renderers.
    move->type = toolkit::BoundsType::Renderer;
    move->MoveUp();
    // The bottom of the bounds lies 2 above the origin, so the object goes down by 2.
    EXPECT_TRUE(Near(o->transform().position(), {0.f, -2.f, 0.f}, 1e-5f));
    // The message about missing bounds must not appear when bounds were found.
    EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(Motion, EveryMoveOnItsAxis) {
    using Op = void (toolkit::MoveBounds::*)();
    // Each case names a method through a member pointer, the axis it works on and the expected
    // shift: minus the lower face at 2, the centre at 3.5 or the upper face at 5.
    struct Case {
        Op op;
        int axis;
        float moved;
    };
    // Bounds from 2 to 5 on every axis.
    const Case cases[] = {
        {&toolkit::MoveBounds::MoveUp, 1, -2.f},    {&toolkit::MoveBounds::MoveUDCenter, 1, -3.5f},
        {&toolkit::MoveBounds::MoveDown, 1, -5.f},  {&toolkit::MoveBounds::MoveRight, 0, -2.f},
        {&toolkit::MoveBounds::MoveLRCenter, 0, -3.5f}, {&toolkit::MoveBounds::MoveLeft, 0, -5.f},
        {&toolkit::MoveBounds::MoveFront, 2, -2.f}, {&toolkit::MoveBounds::MoveFBCenter, 2, -3.5f},
        {&toolkit::MoveBounds::MoveBack, 2, -5.f},
    };
    for (const Case& c : cases) {
        SceneObject* o = Make("Crate");
        Box(o, Vector3(3.5f), Vector3(3.f));
        auto* move = o->AddComponent<toolkit::MoveBounds>();
        move->type = toolkit::BoundsType::Renderer;
        (move->*c.op)();
        // The other two axes stay at 0, so a move that leaks into another axis fails as well.
        Vector3 expected(0.f);
        expected[c.axis] = c.moved;
        EXPECT_TRUE(Near(o->transform().position(), expected, 1e-5f)) << "axis " << c.axis << " by " << c.moved;
    }
}

TEST_F(Motion, MoveInLocalSpaceLandsOnTheParentsOrigin) {
    SceneObject* parent = Make("Shelf");
    parent->transform().SetPosition({0.f, 10.f, 0.f});
    SceneObject* o = Make("Crate", parent);
    Box(o, {0.f, 13.5f, 0.f}, {1.f, 3.f, 1.f});  // y from 12 to 15
    auto* move = o->AddComponent<toolkit::MoveBounds>();
    move->type = toolkit::BoundsType::Renderer;
    move->space = engine::Space::Self;
    move->MoveUp();
    // The target is the shelf's origin at 10 rather than the world's: the bottom at 12 goes down
    // by 2, and the object with it from 10 to 8.
    EXPECT_NEAR(o->transform().position().y, 8.f, 1e-5f);  // bounds now 10 to 13
    move->Reset();
    EXPECT_EQ(o->transform().localPosition(), Vector3(0.f));
}

TEST_F(Motion, BoundsToolsWithoutBoundsSaySoAndChangeNothing) {
    SceneObject* o = Make("Empty");
    o->transform().SetPosition({1.f, 2.f, 3.f});
    o->transform().SetLocalScale({2.f, 2.f, 2.f});
    // The type is left at its default here and in the next line. The message counted below names
    // it as Collider, and each tool must log it once.
    o->AddComponent<toolkit::MoveBounds>()->MoveUp();
    o->AddComponent<toolkit::NormalizeScale>()->PlaceInBox();
    EXPECT_EQ(engine::Log::Count("No bounds of type Collider found!"), 2);
    EXPECT_EQ(o->transform().position(), Vector3(1.f, 2.f, 3.f));
    EXPECT_EQ(o->transform().localScale(), Vector3(2.f));
}

TEST_F(Motion, NormalizeScaleFitsTheLongestSideIntoTheBox) {
    SceneObject* holder = Make("Holder");
    holder->transform().SetLocalScale(Vector3(2.f));
    struct Case {
        SceneObject* parent;
        engine::Space space;
        float scale;
    };
    // Under a parent of scale 2 the world space halves the scale; local space ignores it.
    for (const Case& c : {Case{nullptr, engine::Space::World, 0.25f}, Case{holder, engine::Space::World, 0.125f},
                          Case{holder, engine::Space::Self, 0.25f}}) {
        SceneObject* o = Make("Statue", c.parent);
        // Centred on the object. Under the holder of scale 2 the box is drawn 8 x 4 x 2, which is
        // why world space needs 1 / 8 and local space 1 / 4.
        Box(o, o->transform().position(), {4.f, 2.f, 1.f});  // 4 x 2 x 1 at unit scale
        auto* normalize = o->AddComponent<toolkit::NormalizeScale>();
        normalize->type = toolkit::BoundsType::Renderer;
        normalize->space = c.space;
        normalize->PlaceInBox();
        EXPECT_TRUE(Near(o->transform().localScale(), Vector3(c.scale), 1e-6f)) << c.scale;
    }
}

TEST_F(Motion, FillInBoxStretchesEachAxisOnItsOwn) {
    SceneObject* o = Make("Statue");
    Box(o, Vector3(0.f), {4.f, 2.f, 1.f});
    auto* normalize = o->AddComponent<toolkit::NormalizeScale>();
    normalize->type = toolkit::BoundsType::Mixed;
    // The flags stand for x, y and z. The width of 4 gives 0.25, y is left out and keeps 1, and
    // the depth is 1 already.
    normalize->FillInBox(true, false, true);
    EXPECT_TRUE(Near(o->transform().localScale(), {0.25f, 1.f, 1.f}, 1e-6f));
    // Measures the object as already scaled: x is now 1 wide and must keep its 0.25 instead of
    // shrinking again, while y goes from 2 to 1.
    normalize->FillInBox(true, true, true);
    EXPECT_TRUE(Near(o->transform().localScale(), {0.25f, 0.5f, 1.f}, 1e-6f));
}

TEST_F(Motion, BoxScaleSetsChosenAxes) {
    SceneObject* o = Make("Panel");
    o->transform().SetLocalScale({2.f, 4.f, 6.f});
    auto* box = o->AddComponent<toolkit::BoxScale>();
    world->RunFrame();  // the reference is taken before the first frame
    box->scale = 3.f;
    // The axes are bit flags: 1 and 4 choose x and z, so y keeps its 4.
    box->boxAxis = static_cast<toolkit::BoxScale::ScaleAxis>(1 | 4);
    box->AssignBoxScale();
    EXPECT_EQ(o->transform().localScale(), Vector3(3.f, 4.f, 3.f));

    box->relativeAxis = toolkit::BoxScale::ScaleAxis::All;
    box->coefficient = 0.5f;
    // Half of the starting (2, 4, 6) gives (1, 2, 3); the box scale set in between plays no part.
    box->AssignRelativeScale();  // against the scale it started with
    EXPECT_EQ(o->transform().localScale(), Vector3(1.f, 2.f, 3.f));
    box->ResetRelative();
    EXPECT_EQ(o->transform().localScale(), Vector3(2.f, 4.f, 6.f));
    // Puts 1 on the box axes x and z alone, so y keeps the 4 restored just before.
    box->ResetBox();
    EXPECT_EQ(o->transform().localScale(), Vector3(1.f, 4.f, 1.f));
    box->ResetAll();
    EXPECT_EQ(o->transform().localScale(), Vector3(1.f));
    box->coefficient = 2.f;
    // The result is 2 on all axes and not (4, 8, 12), so ResetAll has also replaced the reference
    // scale with 1.
    box->AssignRelativeScale();
    EXPECT_EQ(o->transform().localScale(), Vector3(2.f));
}

TEST_F(Motion, MoveSeatsWorksOnEveryDescendantDepthFirst) {
    SceneObject* row = Make("Row");
    SceneObject* a = Make("A", row);
    SceneObject* a1 = Make("A1", a);
    SceneObject* b = Make("B", row);
    // A1 sits below A, yet all three are given the same local position: each seat is handled in
    // its own parent's space, so moving A does not count twice for A1.
    for (SceneObject* s : {a, a1, b}) s->transform().SetLocalPosition({1.f, 2.f, 3.f});
    row->transform().SetLocalPosition({5.f, 5.f, 5.f});
    auto* seats = row->AddComponent<toolkit::MoveSeats>();
    seats->scalePos = 2.f;
    seats->offsetZ = -1.f;
    // The order matters: z becomes 3 * 2 - 1 = 5, whereas offsetting first would give (3 - 1) * 2
    // = 4.
    seats->Move();
    seats->Offset();
    for (SceneObject* s : {a, a1, b}) EXPECT_EQ(s->transform().localPosition(), Vector3(2.f, 4.f, 5.f)) << s->name();
    EXPECT_EQ(row->transform().localPosition(), Vector3(5.f));

    // A reference with two descendants sets the first two seats (A, then A1) only.
    SceneObject* ref = Make("Ref");
    SceneObject* r1 = Make("R1", ref);
    Make("R2", r1)->transform().SetLocalPosition({7.f, 0.f, 0.f});
    r1->transform().SetLocalPosition({9.f, 0.f, 0.f});
    seats->refObj = ref;
    // Both trees are walked depth first and paired by position: R1 sets A and R2 sets A1. The
    // reference then runs out, so B keeps what Move and Offset gave it.
    seats->Reference();
    EXPECT_EQ(a->transform().localPosition(), Vector3(9.f, 0.f, 0.f));
    EXPECT_EQ(a1->transform().localPosition(), Vector3(7.f, 0.f, 0.f));
    EXPECT_EQ(b->transform().localPosition(), Vector3(2.f, 4.f, 5.f));
}
