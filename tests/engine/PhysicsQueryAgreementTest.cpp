#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace physics_query_agreement_test {

// The quick set-only queries must find exactly what the full ones find: the colliders
// of SphereCastAll, OverlapSphere's verdict, and SphereCast's nearest hit past the start
// as the first of SphereCastAll's hits. Checked on a seeded field of every shape kind
// (rotated, on three layers, some triggers, some bodies of two colliders), by random
// queries and by queries that graze a surface within a hair of both boundaries (contact,
// and the sweep's millimetre of reach).
class PhysicsQueryAgreementTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = testing_support::MakeWorld();
        layers = {LayerMask::NameToLayer("Default"), LayerMask::NameToLayer("Obstacle"),
                  LayerMask::NameToLayer("Building")};
        std::mt19937 rng(11);
        for (int i = 0; i < 48; ++i) Place(i, rng);
        world->RunFrame(Time::fixedDeltaTime());
    }

    float U(std::mt19937& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Vector3 Point(std::mt19937& rng, float r) { return {U(rng, -r, r), U(rng, -r, r), U(rng, -r, r)}; }
    Vector3 Direction(std::mt19937& rng) {
        Vector3 d;
        do d = Point(rng, 1.f);
        while (glm::length(d) < 0.1f);
        return glm::normalize(d);
    }

    void AddShape(SceneObject* o, int kind, std::mt19937& rng) {
        switch (kind) {
            case 0: o->AddComponent<BoxCollider>()->SetSize({U(rng, 0.2f, 2.f), U(rng, 0.2f, 2.f), U(rng, 0.2f, 2.f)}); break;
            case 1: o->AddComponent<SphereCollider>()->SetRadius(U(rng, 0.2f, 1.f)); break;
            case 2: {
                auto* c = o->AddComponent<CapsuleCollider>();
                c->SetRadius(U(rng, 0.15f, 0.5f));
                c->SetHeight(U(rng, 1.f, 2.5f));
                c->SetDirection(static_cast<int>(rng() % 3));
                break;
            }
            default: {
                std::vector<Vector3> points;
                for (int k = 0; k < 10; ++k) points.push_back(Point(rng, 0.8f));
                o->AddComponent<MeshCollider>()->SetPoints(points);
            }
        }
    }

    void Place(int i, std::mt19937& rng) {
        SceneObject* o = SceneObject::Create("O" + std::to_string(i));
        objects.push_back(o);
        o->transform().SetPosition(Point(rng, 4.f));
        o->transform().SetEulerAngles({U(rng, 0.f, 360.f), U(rng, 0.f, 360.f), U(rng, 0.f, 360.f)});
        o->SetLayer(layers[rng() % layers.size()]);
        if (i % 8 == 7) {
            // A body of two colliders on different layers: one compound shape in Bullet.
            o->AddComponent<Rigidbody>()->SetKinematic(true);
            for (int k = 0; k < 2; ++k) {
                SceneObject* piece = SceneObject::Create(o->name() + (k ? "b" : "a"), o);
                piece->transform().SetLocalPosition({k ? 0.6f : -0.6f, 0.f, 0.f});
                piece->SetLayer(layers[(i + k) % layers.size()]);
                AddShape(piece, static_cast<int>(rng() % 4), rng);
            }
            return;
        }
        AddShape(o, i % 4, rng);
        if (i % 11 == 5) o->GetComponent<Collider>()->SetTrigger(true);
    }

    static std::vector<Collider*> Sorted(std::vector<Collider*> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    struct Sweep {
        Vector3 origin, direction;
        float radius, distance;
        uint32_t mask;
        QueryTriggerInteraction triggers;
    };

    // Every query of the sweep agrees with its full form; returns how many colliders it found.
    size_t ExpectAgreement(const Sweep& s, const std::string& what) {
        const std::vector<RaycastHit> all =
            Physics::SphereCastAll(s.origin, s.radius, s.direction, s.distance, s.mask, s.triggers);
        std::vector<Collider*> expected;
        for (const RaycastHit& h : all) expected.push_back(h.collider.get());
        EXPECT_EQ(Sorted(Physics::SphereCastAllColliders(s.origin, s.radius, s.direction, s.distance, s.mask,
                                                         s.triggers)),
                  Sorted(expected))
            << what;

        // SphereCast: one of the nearest of those hits past the start (ties are hits at
        // the same distance).
        RaycastHit hit;
        const bool any = Physics::SphereCast(s.origin, s.radius, s.direction, &hit, s.distance, s.mask, s.triggers);
        const auto first = std::find_if(all.begin(), all.end(), [](const RaycastHit& h) { return h.distance > 0.f; });
        EXPECT_EQ(any, first != all.end()) << what;
        if (any && first != all.end()) {
            const bool nearest = std::any_of(first, all.end(), [&](const RaycastHit& h) {
                return h.distance == first->distance && h.collider == hit.collider && h.point == hit.point &&
                       h.normal == hit.normal && h.distance == hit.distance;
            });
            EXPECT_TRUE(nearest) << what;
        }

        const bool touching = !Physics::OverlapSphere(s.origin, s.radius, s.mask, s.triggers).empty();
        EXPECT_EQ(Physics::CheckSphere(s.origin, s.radius, s.mask, s.triggers), touching) << what;
        return expected.size();
    }

    std::unique_ptr<World> world;
    std::vector<int> layers;
    std::vector<SceneObject*> objects;
};

TEST_F(PhysicsQueryAgreementTest, RandomQueriesAgreeWithTheFullOnes) {
    std::mt19937 rng(23);
    const uint32_t masks[] = {Physics::kAllLayers, LayerMask::GetMask({"Default", "Building"}),
                              LayerMask::GetMask({"Obstacle"})};
    size_t found = 0, empty = 0;
    for (int i = 0; i < 400; ++i) {
        // From anywhere around the field, mostly through it.
        const Vector3 from = Point(rng, 7.f);
        const Vector3 through = glm::normalize(Point(rng, 3.f) - from + Direction(rng) * 0.01f);
        const Sweep s{from, through, U(rng, 0.05f, 1.2f), U(rng, 0.5f, 16.f), masks[rng() % 3],
                      rng() % 2 ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore};
        const size_t n = ExpectAgreement(s, "query " + std::to_string(i));
        found += n;
        empty += n == 0;
    }
    // The field is busy enough to mean something: more than one collider a sweep, and
    // most sweeps find some.
    EXPECT_GT(found, 400u);
    EXPECT_LT(empty, 200u);
}

TEST_F(PhysicsQueryAgreementTest, GrazingQueriesAgreeOnBothSidesOfEachBoundary) {
    // Gaps from a surface: inside, touching, within the sweep's millimetre, just past
    // it, and clear of the margin left to Bullet's own test.
    const float gaps[] = {-0.02f, -0.004f, -0.0005f, 0.f, 0.0003f, 0.0009f, 0.0012f, 0.003f, 0.006f, 0.02f};
    const float r = 0.4f;
    for (SceneObject* o : objects) {
        auto* sphere = o->GetComponent<SphereCollider>();
        auto* box = o->GetComponent<BoxCollider>();
        if (!sphere && !box) continue;
        const Vector3 c = o->transform().position();
        // A sphere's surface, or the middle of a box's +x face, seen along the face's normal.
        const Vector3 normal = box ? o->transform().right() : Vector3(0.f, 1.f, 0.f);
        const float reach = box ? box->size().x * 0.5f : sphere->radius();
        const Vector3 along = box ? o->transform().up() : Vector3(1.f, 0.f, 0.f);
        for (float g : gaps) {
            const Vector3 side = c + normal * (reach + r + g);
            const std::string what = o->name() + " gap " + std::to_string(g);
            // A sweep across the surface, and one that ends on it, head on.
            ExpectAgreement({side - along * 3.f, along, r, 6.f, Physics::kAllLayers, QueryTriggerInteraction::Collide},
                            what + " across");
            ExpectAgreement({c + normal * (reach + r + 3.f), -normal, r, 3.f - g, Physics::kAllLayers,
                             QueryTriggerInteraction::Collide},
                            what + " head on");
            ExpectAgreement({side, along, r, 0.5f, Physics::kAllLayers, QueryTriggerInteraction::Collide},
                            what + " from beside");
        }
    }
}

TEST_F(PhysicsQueryAgreementTest, TheSweepReachesAMillimetrePastContactAndNoFurther) {
    SceneObject* ball = SceneObject::Create("Ball");
    ball->transform().SetPosition({0.f, 30.f, 0.f});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    // Passing beside the ball with this much room between the surfaces.
    struct Case {
        float gap;
        bool found;
    };
    const Case cases[] = {{-0.01f, true}, {0.0004f, true}, {0.0025f, false}, {0.05f, false}};
    for (const Case& c : cases) {
        const Vector3 from{-3.f, 30.f + 0.5f + 0.3f + c.gap, 0.f};
        const auto colliders = Physics::SphereCastAllColliders(from, 0.3f, {1.f, 0.f, 0.f}, 6.f);
        EXPECT_EQ(colliders.size(), c.found ? 1u : 0u) << "gap " << c.gap;
        EXPECT_EQ(Physics::SphereCastAll(from, 0.3f, {1.f, 0.f, 0.f}, 6.f).size(), c.found ? 1u : 0u) << "gap " << c.gap;
    }
}

} // namespace physics_query_agreement_test
