/*
 * Checks the maths of scene object transforms: Euler angles to rotations and back, local values
 * carried through a parent chain, and the child order and path lookup of the tree itself. Each
 * test builds a small tree with SceneObject::Create in a world made afresh by the fixture, sets
 * values on one side (local or world) and reads the other side back. Expected numbers are short
 * enough to work out by hand. Where several angle triples or quaternions mean the same rotation,
 * the tests compare its effect instead.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/core/Math.h"

using namespace engine;

namespace transform_test {

// The tolerance is absolute and applies to each component, so large coordinates need a larger eps.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Create is given no world, yet its objects are found through this one, so the world must exist
// before a test body starts.
class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { world = testing_support::MakeWorld(); }
    std::unique_ptr<World> world;
};

TEST_F(TransformTest, EulerConventionIsZThenXThenYAndPositiveYawTurnsForwardToRight) {
    ExpectNear(EulerToQuat({0, 90, 0}) * Vectors::Forward, {1, 0, 0});
    ExpectNear(EulerToQuat({90, 0, 0}) * Vectors::Forward, {0, -1, 0});  // positive pitch looks down
    // z first, then x, then y: compare with the rotations applied one by one.
    const Vector3 e(30, 40, 50);
    // The rightmost factor acts on the vector first, so z stands last.
    const Quaternion composed = AngleAxis(e.y, Vectors::Up) * AngleAxis(e.x, Vectors::Right) *
                                AngleAxis(e.z, Vectors::Forward);
    ExpectNear(EulerToQuat(e) * Vector3(1, 2, 3), composed * Vector3(1, 2, 3));
    // Decomposition gives the same angles back, in [0, 360).
    for (const Vector3& a : {Vector3(10, 20, 30), Vector3(350, 190, 30), Vector3(-45, 100, 0)}) {
        const Vector3 back = QuatToEuler(EulerToQuat(a));
        // Angles are not compared directly: -45 has to come back as 315, which is the same turn.
        ExpectNear(EulerToQuat(back) * Vector3(1, 2, 3), EulerToQuat(a) * Vector3(1, 2, 3));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
    }
}

TEST_F(TransformTest, LocalEulerAnglesReadBackAsWritten) {
    SceneObject* o = SceneObject::Create("O");
    o->transform().SetLocalEulerAngles({350, 190, 30});
    // The triple (190, 10, 210) is the same rotation, so this also pins which of the two is read
    // back.
    ExpectNear(o->transform().localEulerAngles(), {350, 190, 30});
    o->transform().SetLocalEulerAngles({-10, 0, 0});
    ExpectNear(o->transform().localEulerAngles(), {350, 0, 0});
}

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
    SceneObject* p = SceneObject::Create("P");
    SceneObject* c = SceneObject::Create("C", p);
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetLocalEulerAngles({0, 90, 0});
    p->transform().SetLocalScale({2, 2, 2});
    c->transform().SetLocalPosition({0, 0, 1});
    // (0, 0, 1) doubles to (0, 0, 2), the yaw turns it to (2, 0, 0), and the parent's 10 makes 12.
    ExpectNear(c->transform().position(), {12, 0, 0});  // forward of a yawed, scaled parent
    ExpectNear(c->transform().lossyScale(), {2, 2, 2});
    c->transform().SetPosition({10, 5, 0});
    // The way back: (10, 5, 0) less the parent's position is (0, 5, 0), which the yaw leaves alone
    // and the scale halves.
    ExpectNear(c->transform().localPosition(), {0, 2.5f, 0});
    ExpectNear(c->transform().forward(), {1, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementUnlessAskedNotTo) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    SceneObject* c = SceneObject::Create("C", a);
    a->transform().SetPosition({1, 2, 3});
    b->transform().SetPosition({-5, 0, 0});
    b->transform().SetLocalEulerAngles({0, 45, 0});
    b->transform().SetLocalScale({2, 1, 1});
    c->transform().SetLocalPosition({1, 0, 0});
    const Vector3 before = c->transform().position();
    const Quaternion rotBefore = c->transform().rotation();
    c->SetParent(b);
    ExpectNear(c->transform().position(), before);
    // q and -q are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(glm::abs(glm::dot(c->transform().rotation(), rotBefore)), 1.f, 1e-5);
    EXPECT_EQ(c->parent(), b);
    EXPECT_TRUE(a->children().empty());
    c->SetParent(nullptr, false);
    EXPECT_EQ(c->parent(), nullptr);
    c->SetParent(a, false);  // local values kept: world placement moves with the new parent
    // A plain sum is enough because a has no rotation and unit scale.
    ExpectNear(c->transform().position(), a->transform().position() + c->transform().localPosition());
    // A debug build must die here, in a child process; with NDEBUG the call runs in this process,
    // and the next line shows that it changed nothing.
    EXPECT_DEBUG_DEATH(a->SetParent(c), "under itself");  // would make a cycle: refused
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(TransformTest, LookAtAndRotateInLocalAndWorldSpace) {
    SceneObject* o = SceneObject::Create("O");
    o->transform().SetPosition({0, 0, 0});
    o->transform().LookAt({0, 0, -5});
    ExpectNear(o->transform().forward(), {0, 0, -1});
    o->transform().LookAt({3, 0, 0});
    ExpectNear(o->transform().forward(), {1, 0, 0});
    ExpectNear(o->transform().up(), {0, 1, 0});

    SceneObject* t = SceneObject::Create("T");
    t->transform().SetLocalEulerAngles({0, 0, 90});  // rolled: local up points to world -x
    t->transform().Rotate(Vectors::Up, 90.f, Space::Self);  // a quarter turn about world -x
    ExpectNear(t->transform().forward(), {0, 1, 0}, 1e-4f);
    // Rotate adds to the current rotation, so the roll is set again before the world-space case.
    t->transform().SetLocalEulerAngles({0, 0, 90});
    t->transform().Rotate(Vectors::Up, 90.f, Space::World);
    ExpectNear(t->transform().forward(), {1, 0, 0}, 1e-4f);
}

TEST_F(TransformTest, FindByPathAndChildOrder) {
    SceneObject* level = SceneObject::Create("Level");
    SceneObject* g = SceneObject::Create("Ground", level);
    SceneObject* b = SceneObject::Create("Buildings", level);
    EXPECT_EQ(world->FindByPath("/Level/Ground"), g);
    EXPECT_EQ(world->FindByPath("/Level/Nothing"), nullptr);
    EXPECT_EQ(level->Find("Buildings"), b);
    b->SetSiblingIndex(0);
    EXPECT_EQ(level->children().front(), b);
    // Ground was created first, at index 0, and is pushed back by one.
    EXPECT_EQ(g->SiblingIndex(), 1);
}

} // namespace transform_test
