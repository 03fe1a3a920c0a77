/*
 * Checks what the ray, line, sphere cast and overlap queries report against a row of thin walls,
 * down to distances, contact points and normals. The fixture builds a fresh world for each test
 * and runs one fixed step; the tests then query straight away, or first change a layer, a trigger
 * flag or a position to see when a query notices. Results are mostly compared as object names
 * through the Name helpers, so a failure reads as a list of walls. Expected distances come from
 * the wall geometry: a wall centred at z has its front face at z - 0.1, and a swept sphere stops
 * its radius short of that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace physics_query_test {

// Three walls across +z from the origin, at z = 5, 10 and 15, each 0.2 thick and on
// a layer of its own.
class PhysicsQueryTest : public ::testing::Test {
protected:
    // One frame of exactly the fixed time step runs once the walls are in place, so tests start
    // from a world that has already been stepped.
    void SetUp() override {
        world = testing_support::MakeWorld();
        near = Wall("Near", 5.f, "Obstacle");
        middle = Wall("Middle", 10.f, "Building");
        far = Wall("Far", 15.f, "Default");
        world->RunFrame(Time::fixedDeltaTime());
    }
    // The box is centred on the object, so it spans x and y from -2 to 2 and z ± 0.1. Without a
    // Rigidbody the wall is a static collider. No frame is run here: a test that adds a wall later
    // queries it unstepped unless it runs one itself.
    SceneObject* Wall(const std::string& name, float z, const char* layer) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition({0.f, 0.f, z});
        o->AddComponent<BoxCollider>()->SetSize({4.f, 4.f, 0.2f});
        o->SetLayer(LayerMask::NameToLayer(layer));
        return o;
    }
    // Keeps the order of the hits, so comparing the result with a list also checks the sorting by
    // distance.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name());
        return out;
    }
    // The flag is looked at before the hit, so a miss gives "-" without following a collider that
    // may be unset or left over from an earlier query.
    static std::string Name(bool hit, const RaycastHit& h) { return hit ? h.collider->gameObject().name() : "-"; }

    std::unique_ptr<World> world;
    SceneObject* near = nullptr;
    SceneObject* middle = nullptr;
    SceneObject* far = nullptr;
    const Vector3 origin{0.f, 0.f, 0.f};
    // Of unit length, so a distance along it equals the change in z.
    const Vector3 ahead{0.f, 0.f, 1.f};
};

TEST_F(PhysicsQueryTest, SphereCastStopsAtTheFirstObstacle) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(origin, 0.5f, ahead, &hit, 100.f, Physics::kAllLayers));
    EXPECT_EQ(hit.collider.get(), near->GetComponent<Collider>());
    // The distance is how far the sphere's centre travels, 4.4, while the point lies on the wall's
    // face at 4.9.
    EXPECT_NEAR(hit.distance, 5.f - 0.1f - 0.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // With no body, the hit's transform is that of the collider's own object; compare the cart
    // test at the end.
    EXPECT_EQ(hit.transform(), &near->transform());
    // The centre would have to travel 4.4 to touch, so a cast of 4 falls short.
    EXPECT_FALSE(Physics::SphereCast(origin, 0.5f, ahead, &hit, 4.f, Physics::kAllLayers));
}

TEST_F(PhysicsQueryTest, SphereCastAllReturnsEveryColliderOnTheWayByDistance) {
    const std::vector<RaycastHit> hits = Physics::SphereCastAll(origin, 0.5f, ahead, 100.f, Physics::kAllLayers);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Near", "Middle", "Far"}));
    EXPECT_NEAR(hits[0].distance, 4.4f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 9.4f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 14.4f, 1e-3f);
    EXPECT_NEAR(hits[2].point.z, 14.9f, 1e-3f);
    // A length of 12 covers the contacts at 4.4 and 9.4 but not the one at 14.4.
    EXPECT_EQ(Names(Physics::SphereCastAll(origin, 0.5f, ahead, 12.f, Physics::kAllLayers)),
              (std::vector<std::string>{"Near", "Middle"}));
    // The sweep is as wide as the sphere: a wall beside the line is hit by a wide one.
    SceneObject* aside = Wall("Aside", 7.f, "Default");
    // With a half width of 2, the wall's near edge is at x = 0.7: outside a sphere of radius 0.5,
    // inside one of 0.8.
    aside->transform().SetPosition({2.7f, 0.f, 7.f});
    EXPECT_EQ(Names(Physics::SphereCastAll(origin, 0.5f, ahead, 12.f, Physics::kAllLayers)),
              (std::vector<std::string>{"Near", "Middle"}));
    EXPECT_EQ(Names(Physics::SphereCastAll(origin, 0.8f, ahead, 12.f, Physics::kAllLayers)),
              (std::vector<std::string>{"Near", "Aside", "Middle"}));
    // A collider moved by game code is found in its new place from the next step on.
    aside->transform().SetPosition({20.f, 0.f, 7.f});
    // Still three, because the move has not been taken in. Adding a collider differs: Aside was
    // found above without a step.
    EXPECT_EQ(Physics::SphereCastAll(origin, 0.8f, ahead, 12.f, Physics::kAllLayers).size(), 3u);
    world->RunFrame(Time::fixedDeltaTime());
    EXPECT_EQ(Physics::SphereCastAll(origin, 0.8f, ahead, 12.f, Physics::kAllLayers).size(), 2u);
}

TEST_F(PhysicsQueryTest, EveryQueryObeysItsLayerMask) {
    const uint32_t obstacle = LayerMask::GetMask({"Obstacle"});
    const uint32_t building = LayerMask::GetMask({"Building"});
    const uint32_t byDefault = LayerMask::GetMask({"Default"});
    struct Case {
        uint32_t mask;
        const char* first;
        // The count expected of the three queries that return a list of hits or colliders.
        size_t all;
    };
    // Masking out a wall uncovers the next one: Building with Default passes through Near, meets
    // Middle first and finds two. A mask of 0 matches nothing rather than standing for no filter.
    const Case cases[] = {
        {Physics::kAllLayers, "Near", 3},  {building | byDefault, "Middle", 2}, {byDefault, "Far", 1},
        {obstacle | byDefault, "Near", 2}, {0u, "-", 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // SphereCast takes the hit before the length and mask, whereas Raycast and Linecast take
        // it after the mask.
        const bool sphere = Physics::SphereCast(origin, 0.3f, ahead, &hit, 100.f, c.mask);
        EXPECT_EQ(Name(sphere, hit), c.first) << "mask " << c.mask;
        const bool ray = Physics::Raycast(origin, ahead, 100.f, c.mask, &hit);
        EXPECT_EQ(Name(ray, hit), c.first) << "mask " << c.mask;
        const bool line = Physics::Linecast(origin, {0.f, 0.f, 20.f}, c.mask, &hit);
        EXPECT_EQ(Name(line, hit), c.first) << "mask " << c.mask;
        EXPECT_EQ(Physics::SphereCastAll(origin, 0.3f, ahead, 100.f, c.mask).size(), c.all) << "mask " << c.mask;
        EXPECT_EQ(Physics::SphereCastAllColliders(origin, 0.3f, ahead, 100.f, c.mask).size(), c.all) << "mask " << c.mask;
        EXPECT_EQ(Physics::RaycastAll(origin, ahead, 100.f, c.mask).size(), c.all) << "mask " << c.mask;
        // This sphere spans z from 9.5 to 10.5 and so touches Middle alone, which makes the
        // Building bit decide the answer.
        const bool overlaps = !Physics::OverlapSphere({0.f, 0.f, 10.f}, 0.5f, c.mask).empty();
        EXPECT_EQ(overlaps, (c.mask & building) != 0) << "mask " << c.mask;
        EXPECT_EQ(Physics::CheckSphere({0.f, 0.f, 10.f}, 0.5f, c.mask), overlaps) << "mask " << c.mask;
    }
}

TEST_F(PhysicsQueryTest, LayerSetAtRunTimeCountsAtTheNextQuery) {
    const uint32_t mask = LayerMask::GetMask({"Obstacle", "Building"});
    // No frame is run in this test, so the queries below must pick up the new layers by
    // themselves.
    near->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(origin, 0.3f, ahead, &hit, 100.f, mask));
    EXPECT_EQ(hit.collider->gameObject().name(), "Middle");
    // Far enters the mask by moving to a layer it already holds; the mask itself stays the same.
    far->SetLayer(LayerMask::NameToLayer("Building"));
    EXPECT_EQ(Names(Physics::RaycastAll(origin, ahead, 100.f, mask)), (std::vector<std::string>{"Middle", "Far"}));
    // The default mask leaves out "Ignore Raycast".
    ASSERT_TRUE(Physics::Raycast(origin, ahead, 100.f, Physics::kDefaultRaycastLayers, &hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Middle");
}

TEST_F(PhysicsQueryTest, TriggersAreSkippedUnlessAskedFor) {
    // Stands in front of Near, so a query that counts triggers meets it first.
    SceneObject* zone = Wall("Zone", 2.f, "Default");
    zone->GetComponent<Collider>()->SetTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, ahead, 100.f, Physics::kAllLayers, &hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");
    ASSERT_TRUE(Physics::Raycast(origin, ahead, 100.f, Physics::kAllLayers, &hit, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject().name(), "Zone");
    EXPECT_EQ(Physics::SphereCastAll(origin, 0.2f, ahead, 100.f, Physics::kAllLayers).size(), 3u);
    EXPECT_EQ(Physics::SphereCastAll(origin, 0.2f, ahead, 100.f, Physics::kAllLayers, QueryTriggerInteraction::Collide).size(), 4u);
    // The sphere spans z from 1.5 to 2.5, where there is nothing but the trigger.
    EXPECT_TRUE(Physics::OverlapSphere({0.f, 0.f, 2.f}, 0.5f).empty());
    EXPECT_EQ(Physics::OverlapSphere({0.f, 0.f, 2.f}, 0.5f, Physics::kAllLayers, QueryTriggerInteraction::Collide).size(), 1u);
    EXPECT_EQ(Physics::SphereCastAllColliders(origin, 0.2f, ahead, 100.f, Physics::kAllLayers).size(), 3u);
    EXPECT_EQ(Physics::SphereCastAllColliders(origin, 0.2f, ahead, 100.f, Physics::kAllLayers, QueryTriggerInteraction::Collide).size(), 4u);
    EXPECT_FALSE(Physics::CheckSphere({0.f, 0.f, 2.f}, 0.5f, Physics::kAllLayers));
    EXPECT_TRUE(Physics::CheckSphere({0.f, 0.f, 2.f}, 0.5f, Physics::kAllLayers, QueryTriggerInteraction::Collide));
}

TEST_F(PhysicsQueryTest, RaysAndLinesReportWhereTheyHit) {
    RaycastHit hit;
    // Off the axis but within the walls' half width of 2, so the point must keep the ray's x and
    // y.
    ASSERT_TRUE(Physics::Raycast({1.f, 1.f, 0.f}, ahead, 100.f, Physics::kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
    EXPECT_LT(glm::length(hit.point - Vector3(1.f, 1.f, 4.9f)), 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({1.f, 1.f, 0.f}, ahead, 4.8f, Physics::kAllLayers, &hit));
    EXPECT_FALSE(Physics::Linecast(origin, {0.f, 0.f, 4.8f}, Physics::kAllLayers, &hit));
    // Coming from z = 20, the line meets Far's back face first, and the normal points back along
    // +z.
    EXPECT_TRUE(Physics::Linecast({0.f, 0.f, 20.f}, origin, Physics::kAllLayers, &hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Far");
    EXPECT_NEAR(hit.normal.z, 1.f, 1e-3f);
    // Nothing to hit, and nothing asked.
    EXPECT_FALSE(Physics::Raycast(origin, -ahead, 100.f, Physics::kAllLayers, &hit));
    // A zero direction, a line of no length, a negative radius and a zero sweep length count as
    // misses, not errors.
    EXPECT_FALSE(Physics::Raycast(origin, Vector3(0.f), 100.f, Physics::kAllLayers, &hit));
    EXPECT_FALSE(Physics::Linecast(origin, origin, Physics::kAllLayers, &hit));
    EXPECT_FALSE(Physics::SphereCast(origin, -1.f, ahead, &hit, 100.f, Physics::kAllLayers));
    EXPECT_TRUE(Physics::SphereCastAllColliders(origin, -1.f, ahead, 100.f, Physics::kAllLayers).empty());
    EXPECT_TRUE(Physics::SphereCastAllColliders(origin, 0.5f, Vector3(0.f), 100.f, Physics::kAllLayers).empty());
    EXPECT_TRUE(Physics::SphereCastAllColliders(origin, 0.5f, ahead, 0.f, Physics::kAllLayers).empty());
    // Centred inside Near, so the negative radius is what makes it fail.
    EXPECT_FALSE(Physics::CheckSphere({0.f, 0.f, 5.f}, -1.f, Physics::kAllLayers));
}

TEST_F(PhysicsQueryTest, CastsThatStartInsideAColliderSkipItExceptSphereCastAll) {
    const Vector3 inside{0.f, 0.f, 5.f};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(inside, ahead, 100.f, Physics::kAllLayers, &hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Middle");
    ASSERT_TRUE(Physics::SphereCast(inside, 0.5f, ahead, &hit, 100.f, Physics::kAllLayers));
    EXPECT_EQ(hit.collider->gameObject().name(), "Middle");
    const std::vector<RaycastHit> hits = Physics::SphereCastAll(inside, 0.5f, ahead, 100.f, Physics::kAllLayers);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Near", "Middle", "Far"}));
    // An overlap at the start has no real contact to report: distance 0, the start position as the
    // point and the reversed direction as the normal.
    EXPECT_EQ(hits[0].distance, 0.f);
    EXPECT_EQ(hits[0].point, inside);
    EXPECT_EQ(hits[0].normal, -ahead);
    // From z = 5 to Middle's face at 9.9 is 4.9, less the radius of 0.5.
    EXPECT_NEAR(hits[1].distance, 4.4f, 1e-3f);
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsCollidersItTouches) {
    struct Case {
        Vector3 center;
        float radius;
        std::vector<std::string> found;
    };
    // Near's back face is at 5.1. The sphere at 7.5 with radius 2.5 spans 5 to 10, going 0.1 into
    // both walls.
    const Case cases[] = {
        {{0.f, 0.f, 5.5f}, 0.3f, {}},                  // 0.4 from the wall's face
        {{0.f, 0.f, 5.5f}, 0.45f, {"Near"}},
        {{0.f, 0.f, 7.5f}, 2.5f, {"Near", "Middle"}},  // reaches both faces
        {{0.f, 0.f, 10.f}, 0.01f, {"Middle"}},          // inside it
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (Collider* col : Physics::OverlapSphere(c.center, c.radius)) names.push_back(col->gameObject().name());
        // Both lists are sorted, so the test does not depend on the order in which OverlapSphere
        // returns colliders.
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = c.found;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << "radius " << c.radius;
    }
}

TEST_F(PhysicsQueryTest, HitsOnABodysChildColliderNameThatColliderAndTheBody) {
    // Added this frame, not yet stepped: queries see it all the same.
    SceneObject* cart = SceneObject::Create("Cart");
    cart->transform().SetPosition({0.f, 0.f, 3.f});
    auto* body = cart->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    SceneObject* front = SceneObject::Create("Front", cart);
    front->transform().SetLocalPosition({0.f, 0.f, -0.5f});
    front->AddComponent<SphereCollider>()->SetRadius(0.25f);
    SceneObject* back = SceneObject::Create("Back", cart);
    back->transform().SetLocalPosition({0.f, 0.f, 0.5f});
    back->AddComponent<SphereCollider>()->SetRadius(0.25f);
    // The length of 4.5 ends before Near's face at 4.9, leaving just the cart's spheres.
    const std::vector<RaycastHit> hits = Physics::RaycastAll(origin, ahead, 4.5f, Physics::kAllLayers);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Front", "Back"}));
    // Front's centre is at 3 - 0.5 = 2.5, less its radius of 0.25; Back's is at 3.5, which gives
    // 3.25.
    EXPECT_NEAR(hits[0].distance, 2.25f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 3.25f, 1e-3f);
    EXPECT_EQ(hits[0].rigidbody(), body);
    // For a collider that belongs to a body, the transform is the body's, not the child's; the
    // collider still names the child.
    EXPECT_EQ(hits[1].transform(), &cart->transform());
    // Spans z from 3.4 to 3.8, reaching into Back but clear of Front, which ends at 2.75.
    const std::vector<Collider*> touching = Physics::OverlapSphere({0.f, 0.f, 3.6f}, 0.2f);
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0], back->GetComponent<Collider>());
}

} // namespace physics_query_test
