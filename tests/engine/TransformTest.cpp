#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "TestWorld.h"
#include "engine/core/Math.h"

using namespace engine;

namespace transform_test {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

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
    const Quaternion composed = AngleAxis(e.y, Vectors::Up) * AngleAxis(e.x, Vectors::Right) *
                                AngleAxis(e.z, Vectors::Forward);
    ExpectNear(EulerToQuat(e) * Vector3(1, 2, 3), composed * Vector3(1, 2, 3));
    // Decomposition gives the same angles back, in [0, 360).
    for (const Vector3& a : {Vector3(10, 20, 30), Vector3(350, 190, 30), Vector3(-45, 100, 0)}) {
        const Vector3 back = QuatToEuler(EulerToQuat(a));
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
    ExpectNear(c->transform().position(), {12, 0, 0});  // forward of a yawed, scaled parent
    ExpectNear(c->transform().lossyScale(), {2, 2, 2});
    c->transform().SetPosition({10, 5, 0});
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
    EXPECT_NEAR(glm::abs(glm::dot(c->transform().rotation(), rotBefore)), 1.f, 1e-5);
    EXPECT_EQ(c->parent(), b);
    EXPECT_TRUE(a->children().empty());
    c->SetParent(nullptr, false);
    EXPECT_EQ(c->parent(), nullptr);
    c->SetParent(a, false);  // local values kept: world placement moves with the new parent
    ExpectNear(c->transform().position(), a->transform().position() + c->transform().localPosition());
    a->SetParent(c);  // would make a cycle: refused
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
    EXPECT_EQ(g->SiblingIndex(), 1);
}

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct TellCounter : SceneObjectWatcher {
    int told = 0;
    void SceneObjectChanged(SceneObject&) override { ++told; }
};

// The write-back of a physics body sets place and turn in one call: it must leave what
// SetPosition then SetRotation leave, bit for bit, count as many versions and tell the
// watchers (its own and those below) as often.
TEST_F(TransformTest, SettingPlaceAndTurnTogetherMatchesTheTwoWritesInTurn) {
    const Vector3 p0(1.5f, -2.f, 0.25f), p1(-3.f, 4.f, 7.f);
    const Quaternion q0 = EulerToQuat({20.f, 30.f, 40.f}), q1 = EulerToQuat({-65.f, 10.f, 170.f});
    struct Case {
        const char* what;
        Vector3 p;
        Quaternion q;
        int versions;
        int told;
    };
    const Case cases[] = {
        {"the same write again", p0, q0, 0, 0},
        {"only the place", p1, q0, 1, 1},
        {"only the turn", p0, q1, 1, 1},
        {"place and turn", p1, q1, 2, 1},
    };
    struct Chain {
        SceneObject* body;
        SceneObject* below;
        TellCounter bodyTold, belowTold;
    };
    for (const bool withParent : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withParent ? ", under a turned, unevenly scaled parent" : ", at the root"));
            Chain split, joined;
            for (Chain* ch : {&split, &joined}) {
                SceneObject* parent = nullptr;
                if (withParent) {
                    parent = SceneObject::Create("Parent");
                    parent->transform().SetLocalPosition({1.f, 2.f, 3.f});
                    parent->transform().SetLocalEulerAngles({10.f, 70.f, -30.f});
                    parent->transform().SetLocalScale({2.f, 0.5f, 3.f});
                }
                ch->body = SceneObject::Create("Body", parent);
                ch->below = SceneObject::Create("Below", ch->body);
                ch->below->transform().SetLocalPosition({0.f, 1.f, 0.f});
                ch->body->SetWatcher(&ch->bodyTold);
                ch->below->SetWatcher(&ch->belowTold);
            }
            split.body->transform().SetPosition(p0);
            split.body->transform().SetRotation(q0);
            joined.body->transform().SetPositionAndRotation(p0, q0);
            ASSERT_TRUE(SameBits(split.body->transform().localPosition(), joined.body->transform().localPosition()));
            ASSERT_TRUE(SameBits(split.body->transform().localRotation(), joined.body->transform().localRotation()));
            for (Chain* ch : {&split, &joined}) {
                (void)ch->below->transform().localToWorldMatrix();  // caches filled: the next change tells
                ch->bodyTold.told = ch->belowTold.told = 0;
            }
            const uint64_t splitVersion = split.body->transform().version();
            const uint64_t joinedVersion = joined.body->transform().version();
            split.body->transform().SetPosition(c.p);
            split.body->transform().SetRotation(c.q);
            joined.body->transform().SetPositionAndRotation(c.p, c.q);
            const Transform& s = split.body->transform();
            const Transform& j = joined.body->transform();
            EXPECT_TRUE(SameBits(s.localPosition(), j.localPosition()));
            EXPECT_TRUE(SameBits(s.localRotation(), j.localRotation()));
            EXPECT_EQ(s.version() - splitVersion, static_cast<uint64_t>(c.versions));
            EXPECT_EQ(j.version() - joinedVersion, static_cast<uint64_t>(c.versions));
            EXPECT_EQ(split.bodyTold.told, c.told);
            EXPECT_EQ(joined.bodyTold.told, c.told);
            EXPECT_EQ(split.belowTold.told, c.told);
            EXPECT_EQ(joined.belowTold.told, c.told);
            EXPECT_EQ(s.cacheRevision() == 0, j.cacheRevision() == 0);
            EXPECT_TRUE(SameBits(split.below->transform().position(), joined.below->transform().position()));
            ExpectNear(j.position(), c.p, 1e-4f);
            ExpectNear(j.rotation() * Vector3(1.f, 2.f, 3.f), c.q * Vector3(1.f, 2.f, 3.f), 1e-4f);
            split.body->SetWatcher(nullptr);
            split.below->SetWatcher(nullptr);
            joined.body->SetWatcher(nullptr);
            joined.below->SetWatcher(nullptr);
        }
    }
}

// The same over seeded poses, under a chain of two turned, scaled (some mirrored) parents.
TEST_F(TransformTest, SettingPlaceAndTurnTogetherMatchesTheTwoWritesOverSeededPoses) {
    std::mt19937 rng(7u);
    std::uniform_real_distribution<float> place(-20.f, 20.f), angle(-360.f, 360.f), size(-3.f, 3.f), unit(-1.f, 1.f);
    SceneObject* top = SceneObject::Create("Top");
    SceneObject* mid = SceneObject::Create("Mid", top);
    Transform& split = SceneObject::Create("Split", mid)->transform();
    Transform& joined = SceneObject::Create("Joined", mid)->transform();
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        for (Transform* t : {&top->transform(), &mid->transform()}) {
            t->SetLocalPosition({place(rng), place(rng), place(rng)});
            t->SetLocalEulerAngles({angle(rng), angle(rng), angle(rng)});
            t->SetLocalScale({size(rng), size(rng), size(rng)});
        }
        const Vector3 p(place(rng), place(rng), place(rng));
        const Quaternion q(unit(rng), unit(rng), unit(rng), unit(rng));  // not of unit length
        split.SetPosition(p);
        split.SetRotation(q);
        joined.SetPositionAndRotation(p, q);
        EXPECT_TRUE(SameBits(split.localPosition(), joined.localPosition()));
        EXPECT_TRUE(SameBits(split.localRotation(), joined.localRotation()));
    }
}

} // namespace transform_test
