/*
 * Exercises the shorthand accessors for position, angles and scale through a probe component on a
 * fresh object. Tests without a parent check which components a call touches, since world and
 * local values coincide there. Tests with the parent from MakeParent check which space a call
 * works in, because its offset, turn and scale make the two differ. Angles are compared after
 * folding, as one rotation can be written with different numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "toolkit/core/MonoHandies.h"
#include "TestWorld.h"
#include "ToolkitTestUtil.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "toolkit/core/MonoValues.h"
#include "toolkit/ext/Handy.h"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using toolkit::Axis;
using toolkit::Handy;
using toolkit::MonoHandies;
using toolkit_test::Near;

namespace mono_values_test {

// Adds nothing of its own; it gives the tests a concrete component through which to call the
// inherited methods.
class MonoProbe : public MonoHandies {};
SKY_COMPONENT(MonoProbe, MonoHandies);

// Angles compared as turns, so 359.9999 and -0.0001 agree.
::testing::AssertionResult SameAngles(const Vector3& a, const Vector3& b) {
    // Both sides are folded before the comparison, and the tolerance is a thousandth of a degree.
    return Near(Handy::ArcedAngles(a), Handy::ArcedAngles(b), 1e-3f);
}

class MonoValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = testing_support::MakeWorld();
        obj = SceneObject::Create("Probe");
        probe = obj->AddComponent<MonoProbe>();
    }
    // A parent that moves, turns (positive yaw turns +z towards +x) and scales, so that
    // world and local values all differ.
    SceneObject* MakeParent() {
        SceneObject* parent = SceneObject::Create("Parent");
        parent->transform().SetPosition({5, 0, 0});
        parent->transform().SetEulerAngles({0, 90, 0});
        parent->transform().SetLocalScale(Vector3(2.f));
        return parent;
    }

    std::unique_ptr<engine::World> world;
    SceneObject* obj = nullptr;
    MonoProbe* probe = nullptr;
};

TEST_F(MonoValuesTest, AxisMethodsReadAndWriteOneComponentAndIgnoreOtherAxes) {
    // One value past each end of the valid axes, to cover both the upper and the lower bound
    // check.
    const auto bad = static_cast<Axis>(3);
    const auto negative = static_cast<Axis>(-1);
    probe->SetPosition(Vector3(1, 2, 3));
    probe->SetLocalAngles(Vector3(10, 20, 30));
    probe->SetScale(Vector3(4, 5, 6));

    for (Axis axis : {bad, negative}) {
        probe->SetPosition(5.f, axis);
        probe->SetLocalPosition(5.f, axis);
        probe->SetAngles(5.f, axis);
        probe->SetLocalAngles(5.f, axis);
        probe->SetScale(5.f, axis);
        // No component was set to 0 above, so a 0 here can only be the answer for an unknown axis
        // and not a component read by mistake.
        EXPECT_EQ(probe->GetPosition(axis), 0.f);
        EXPECT_EQ(probe->GetLocalPosition(axis), 0.f);
        EXPECT_EQ(probe->GetAngles(axis), 0.f);
        EXPECT_EQ(probe->GetLocalAngles(axis), 0.f);
        EXPECT_EQ(probe->GetScale(axis), 0.f);
        EXPECT_EQ(probe->GetLossyScale(axis), 0.f);
    }
    // The fifteen writes above, five for each bad axis, must have left the starting values alone.
    EXPECT_EQ(probe->Position(), Vector3(1, 2, 3));
    EXPECT_TRUE(SameAngles(probe->LocalAngles(), {10, 20, 30}));
    EXPECT_EQ(probe->Scale(), Vector3(4, 5, 6));

    probe->SetPosition(7.f, Axis::Y);
    probe->SetScale(8.f, Axis::Z);
    probe->SetLocalAngles(40.f, Axis::X);
    EXPECT_EQ(probe->Position(), Vector3(1, 7, 3));
    EXPECT_EQ(probe->Scale(), Vector3(4, 5, 8));
    EXPECT_TRUE(SameAngles(probe->LocalAngles(), {40, 20, 30}));
    EXPECT_EQ(probe->GetPosition(Axis::Z), 3.f);
    EXPECT_EQ(probe->GetScale(Axis::X), 4.f);
    EXPECT_FLOAT_EQ(probe->GetLocalAngles(Axis::X), 40.f);
}

TEST_F(MonoValuesTest, AxisPairsMapTheirLettersInOrderAndKeepTheThirdComponent) {
    struct Case {
        const char* name;
        std::function<void(MonoProbe&, Vector2)> set;
        std::function<Vector2(const MonoProbe&)> get;
        Vector3 expected;  // after setting (7, 8) on (1, 2, 3)
    };
    // The first letter takes the 2D x and the second the 2D y. For ZX, setting (7, 8) on (1, 2, 3)
    // puts 7 in z and 8 in x, which gives (8, 2, 7).
    const Case cases[] = {
        {"PositionXY", &MonoProbe::SetPositionXY, &MonoProbe::PositionXY, {7, 8, 3}},
        {"PositionXZ", &MonoProbe::SetPositionXZ, &MonoProbe::PositionXZ, {7, 2, 8}},
        {"PositionZX", &MonoProbe::SetPositionZX, &MonoProbe::PositionZX, {8, 2, 7}},
        {"PositionZY", &MonoProbe::SetPositionZY, &MonoProbe::PositionZY, {1, 8, 7}},
        {"PositionYZ", &MonoProbe::SetPositionYZ, &MonoProbe::PositionYZ, {1, 7, 8}},
        {"LocalPositionXY", &MonoProbe::SetLocalPositionXY, &MonoProbe::LocalPositionXY, {7, 8, 3}},
        {"LocalPositionXZ", &MonoProbe::SetLocalPositionXZ, &MonoProbe::LocalPositionXZ, {7, 2, 8}},
        {"LocalPositionYZ", &MonoProbe::SetLocalPositionYZ, &MonoProbe::LocalPositionYZ, {1, 7, 8}},
        {"LocalPositionZY", &MonoProbe::SetLocalPositionZY, &MonoProbe::LocalPositionZY, {1, 8, 7}},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so the untouched component is known. The object has no
        // parent, so the local pairs can be checked through the world position too.
        probe->SetPosition(Vector3(1, 2, 3));
        c.set(*probe, Vector2(7, 8));
        EXPECT_EQ(probe->Position(), c.expected) << c.name;
        // Reading back with the same letters must return the pair in its original order.
        EXPECT_EQ(c.get(*probe), Vector2(7, 8)) << c.name;
    }
    // z from the 2D x, x from the 2D y.
    probe->SetPosition(Vector3(0, 9, 0));
    probe->SetPositionZX(Vector2(1, 2));
    EXPECT_EQ(probe->Position(), Vector3(2, 9, 1));
}

TEST_F(MonoValuesTest, UniformScalesReadOneAxisAndWriteTheirAxes) {
    probe->SetScale(Vector3(1, 3, 5));
    // A getter for several axes returns the first of them: y for YZ, x for XY and XZ. The three
    // different values make a wrong choice visible.
    EXPECT_EQ(probe->ScaleYZ(), 3.f);
    EXPECT_EQ(probe->ScaleXY(), 1.f);
    EXPECT_EQ(probe->ScaleXZ(), 1.f);
    probe->SetScaleXYZ(2.f);
    EXPECT_EQ(probe->Scale(), Vector3(2, 2, 2));
    EXPECT_EQ(probe->ScaleXYZ(), 2.f);

    probe->SetScale(Vector3(1, 3, 5));
    probe->SetScaleXY(4.f);
    // The axis not named keeps its value, here z at 5. The calls below build on this result.
    EXPECT_EQ(probe->Scale(), Vector3(4, 4, 5));
    probe->SetScaleXZ(6.f);
    EXPECT_EQ(probe->Scale(), Vector3(6, 4, 6));
    probe->SetScaleYZ(7.f);
    EXPECT_EQ(probe->Scale(), Vector3(6, 7, 7));
}

TEST_F(MonoValuesTest, ArcedAnglesFoldIntoHalfTurnsAndDropZ) {
    probe->SetLocalAngles(Vector3(350, 190, 30));
    probe->SetLocalPosition(Vector3(1, 2, 3));
    // 350 - 360 is -10 and 190 - 360 is -170, while z is set to 0 whatever it was.
    EXPECT_TRUE(Near(probe->GetLocalArcedAngles(), Vector3(-10, -170, 0), 1e-4f));
    // On a root object world and local are the same placement.
    EXPECT_TRUE(Near(probe->GetArcedAngles(), Vector3(-10, -170, 0), 1e-3f));
    const toolkit::Orientation local = probe->GetLocalArcedOrientation();
    EXPECT_EQ(local.position, Vector3(1, 2, 3));
    EXPECT_TRUE(Near(local.angles, Vector3(-10, -170, 0), 1e-4f));

    probe->SetLocalAngles(Vector3(180, -180, 90));
    // Half a turn comes out as +180 from either sign, so the folded range includes 180 but not
    // -180.
    EXPECT_TRUE(Near(probe->GetLocalArcedAngles(), Vector3(180, 180, 0), 1e-4f));
}

TEST_F(MonoValuesTest, TruncateClonedNameRemovesOneTrailingSuffix) {
    // One suffix goes per call, and only from the very end: a trailing space protects it. A name
    // that is nothing but the suffix stays, so the object is not left nameless.
    const std::pair<const char*, const char*> cases[] = {
        {"Arrow(Clone)", "Arrow"},
        {"Arrow(Clone)(Clone)", "Arrow(Clone)"},
        {"Arrow", "Arrow"},
        {"(Clone)", "(Clone)"},
        {"(Clone)Arrow", "(Clone)Arrow"},
        {"Arrow(Clone) ", "Arrow(Clone) "},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        obj->SetName(in);
        MonoHandies::TruncateClonedName(obj);
        EXPECT_EQ(obj->name(), out) << in;
    }
    MonoHandies::TruncateClonedName(nullptr);

    obj->SetName("Pikeman(Clone)");
    probe->TruncateName();
    EXPECT_EQ(obj->name(), "Pikeman");
}

TEST_F(MonoValuesTest, TransformationWritesWorldPlacementButLocalScale) {
    // With false the local values are kept and the world placement follows the parent.
    obj->SetParent(MakeParent(), false);
    probe->SetTransformation(toolkit::Transformation({1, 2, 3}, {0, 45, 0}, Vector3(3.f)));

    EXPECT_TRUE(Near(probe->Position(), {1, 2, 3}, 1e-4f));
    EXPECT_TRUE(SameAngles(probe->Angles(), {0, 45, 0}));
    // The parent is turned by 90, so a world yaw of 45 is 45 - 90 = -45 in local terms.
    EXPECT_TRUE(SameAngles(probe->LocalAngles(), {0, -45, 0}));
    EXPECT_EQ(probe->Scale(), Vector3(3.f));
    // The scale of 3 is written as the local one, and the parent's 2 multiplies it to 6.
    EXPECT_TRUE(Near(probe->LossyScale(), Vector3(6.f)));

    const toolkit::Transformation back = probe->Transformation();
    EXPECT_TRUE(Near(back.Position(), {1, 2, 3}, 1e-4f));
    EXPECT_TRUE(SameAngles(back.Angles(), {0, 45, 0}));
    EXPECT_EQ(back.scale, Vector3(3.f));
}

TEST_F(MonoValuesTest, ParentingKeepsWorldPlacementAndWorldAxisWritesStayWorld) {
    probe->SetPosition(Vector3(1, 2, 3));
    probe->SetAngles(Vector3(0, 30, 0));
    obj->SetParent(MakeParent(), true);

    EXPECT_TRUE(Near(probe->Position(), {1, 2, 3}, 1e-4f));
    EXPECT_TRUE(SameAngles(probe->Angles(), {0, 30, 0}));
    // World offset (-4, 2, 3) seen from a parent turned 90 degrees and scaled by 2.
    EXPECT_TRUE(Near(probe->LocalPosition(), {-1.5f, 1.f, -2.f}, 1e-4f));
    // The world yaw of 30 less the parent's 90 gives -60.
    EXPECT_TRUE(Near(probe->GetLocalArcedAngles(), {0, -60, 0}, 1e-3f));
    // Keeping a world scale of 1 under a parent of scale 2 needs a local scale of 0.5.
    EXPECT_TRUE(Near(probe->Scale(), Vector3(0.5f)));
    EXPECT_TRUE(Near(probe->LossyScale(), Vector3(1.f)));

    // World x runs along the turned parent's local z, so this one write changes a different local
    // component: (9 - 5) / 2 = 2. World y and z must stay.
    probe->SetPositionX(9.f);
    EXPECT_TRUE(Near(probe->Position(), {9, 2, 3}, 1e-4f));
    probe->SetAngleY(120.f);
    EXPECT_TRUE(SameAngles(probe->Angles(), {0, 120, 0}));
    // The local write goes the other way: it clears the z that the world write had changed and
    // leaves local x and y alone.
    probe->SetLocalPositionZ(0.f);
    EXPECT_TRUE(Near(probe->LocalPosition(), {-1.5f, 1.f, 0.f}, 1e-4f));
}

TEST_F(MonoValuesTest, ResetsUseTheirOwnSpaceAndAlwaysTheLocalScale) {
    obj->SetParent(MakeParent(), false);
    probe->SetLocalPosition(Vector3(1, 2, 3));
    probe->SetLocalAngles(Vector3(10, 20, 30));
    probe->SetScale(Vector3(3.f));

    probe->ResetWorldTransform();
    EXPECT_TRUE(Near(probe->Position(), Vector3(0.f), 1e-4f));
    EXPECT_TRUE(SameAngles(probe->Angles(), Vector3(0.f)));
    EXPECT_EQ(probe->Scale(), Vector3(1.f));
    // Position and angles reach zero in the world, but the scale is reset locally, so the parent's
    // 2 remains.
    EXPECT_TRUE(Near(probe->LossyScale(), Vector3(2.f)));

    probe->SetLocalPosition(Vector3(1, 2, 3));
    probe->SetLocalAngles(Vector3(10, 20, 30));
    probe->SetScale(Vector3(3.f));
    probe->ResetLocalTransform();
    EXPECT_EQ(probe->LocalPosition(), Vector3(0.f));
    EXPECT_TRUE(SameAngles(probe->LocalAngles(), Vector3(0.f)));
    EXPECT_EQ(probe->Scale(), Vector3(1.f));
    // Local zero is the parent's own position, not the world origin.
    EXPECT_TRUE(Near(probe->Position(), {5, 0, 0}, 1e-4f));
}

} // namespace mono_values_test
