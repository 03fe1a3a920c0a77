#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace physics_test {

// Calls a function in every FixedUpdate, as game code that drives a body would.
class PhysicsDriver : public Component {
public:
    std::function<void()> onFixed;
    void FixedUpdate() override {
        if (onFixed) onFixed();
    }
};
SKY_COMPONENT(PhysicsDriver, Component);

std::string Numbered(const char* prefix, size_t i) {
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { world = testing_support::MakeWorld(); }

    // Frames of exactly one physics step each.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world->RunFrame(Time::fixedDeltaTime());
    }
    // A box; mass 0 makes it a static collider.
    SceneObject* Box(const std::string& name, const Vector3& pos, const Vector3& size, float mass,
                     SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->transform().SetPosition(pos);
        o->AddComponent<BoxCollider>()->SetSize(size);
        if (mass > 0.f) o->AddComponent<Rigidbody>()->SetMass(mass);
        return o;
    }
    SceneObject* Ball(const std::string& name, const Vector3& pos, float radius, float mass) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(pos);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        o->AddComponent<Rigidbody>()->SetMass(mass);
        return o;
    }
    // Static ground whose top face is y = 0.
    SceneObject* Ground() { return Box("Ground", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f}, 0.f); }

    std::unique_ptr<World> world;
};

TEST_F(PhysicsTest, GravityMovesOnlyBodiesThatUseIt) {
    SceneObject* falling = Ball("Falling", {0.f, 10.f, 0.f}, 0.5f, 1.f);
    SceneObject* floating = Ball("Floating", {3.f, 10.f, 0.f}, 0.5f, 1.f);
    floating->GetComponent<Rigidbody>()->SetUseGravity(false);
    Step(50);  // one second
    // Semi-implicit Euler over 50 steps of 0.02 s: g·dt²·n(n+1)/2.
    EXPECT_NEAR(falling->transform().position().y, 10.f - 9.81f * 0.0004f * 1275.f, 0.01f);
    EXPECT_NEAR(falling->GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);
    EXPECT_EQ(floating->transform().position(), Vector3(3.f, 10.f, 0.f));
}

TEST_F(PhysicsTest, DynamicBodyComesToRestOnStaticCollider) {
    Ground();
    SceneObject* box = Box("Box", {0.f, 3.f, 0.f}, Vector3(1.f), 2.f);
    Step(150);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(box->GetComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyIsNotPushedAndTravelsWhereItIsMoved) {
    SceneObject* wall = Box("Wall", {0.f, 0.f, 5.f}, {4.f, 4.f, 1.f}, 1.f);
    auto* wallBody = wall->GetComponent<Rigidbody>();
    wallBody->SetKinematic(true);
    SceneObject* ball = Ball("Ball", {0.f, 0.f, 0.f}, 0.5f, 50.f);
    auto* ballBody = ball->GetComponent<Rigidbody>();
    ballBody->SetUseGravity(false);
    ballBody->SetVelocity({0.f, 0.f, 20.f});
    Step(30);
    EXPECT_EQ(wall->transform().position(), Vector3(0.f, 0.f, 5.f));
    EXPECT_LE(ball->transform().position().z, 4.001f);  // stopped or thrown back by the wall

    // Moving the kinematic wall through the ball pushes the ball.
    ballBody->SetVelocity(Vector3(0.f));
    ball->transform().SetPosition({0.f, 0.f, 3.f});
    auto* driver = wall->AddComponent<PhysicsDriver>();
    float z = 5.f;
    driver->onFixed = [&] {
        z -= 0.1f;
        wallBody->MovePosition({0.f, 0.f, z});
    };
    Step(25);
    EXPECT_NEAR(wall->transform().position().z, z, 1e-4f);
    EXPECT_LT(ball->transform().position().z, z - 0.9f);

    // Made dynamic again, it falls.
    driver->onFixed = nullptr;
    wallBody->SetKinematic(false);
    Step(25);
    EXPECT_LT(wall->transform().position().y, -0.5f);
}

TEST_F(PhysicsTest, ForceModesScaleWithMassAsNamed) {
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // speed after one step of a push of 4
    };
    const float dt = Time::fixedDeltaTime();
    const Case cases[] = {
        {ForceMode::Force, 1.f, 4.f * dt},         {ForceMode::Force, 4.f, 1.f * dt},
        {ForceMode::Acceleration, 1.f, 4.f * dt},  {ForceMode::Acceleration, 4.f, 4.f * dt},
        {ForceMode::Impulse, 1.f, 4.f},            {ForceMode::Impulse, 4.f, 1.f},
        {ForceMode::VelocityChange, 1.f, 4.f},     {ForceMode::VelocityChange, 4.f, 4.f},
    };
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* rb = Ball(Numbered("B", i), {4.f * static_cast<float>(i), 0.f, 0.f}, 0.5f, cases[i].mass)
                       ->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        bodies.push_back(rb);
    }
    Step();  // every body is simulated before the pushes
    for (size_t i = 0; i < std::size(cases); ++i) bodies[i]->AddForce({0.f, 0.f, 4.f}, cases[i].mode);
    Step();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(bodies[i]->velocity().z, cases[i].expected, 1e-4f) << "case " << i;
}

TEST_F(PhysicsTest, CollidersOnChildrenJoinTheNearestBodyAbove) {
    Ground();
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform().SetPosition({0.f, 2.f, 0.f});
    auto* body = parent->AddComponent<Rigidbody>();
    SceneObject* left = Box("Left", {-1.f, 2.f, 0.f}, Vector3(1.f), 0.f, parent);
    SceneObject* middle = SceneObject::Create("Middle", parent);
    SceneObject* right = Box("Right", {1.f, 2.f, 0.f}, Vector3(1.f), 0.f, middle);
    // A body of its own below keeps its colliders to itself.
    SceneObject* own = Box("Own", {0.f, 4.f, 3.f}, Vector3(1.f), 1.f, parent);
    Step();
    auto* leftCollider = left->GetComponent<Collider>();
    auto* rightCollider = right->GetComponent<Collider>();
    EXPECT_EQ(leftCollider->attachedRigidbody(), body);
    EXPECT_EQ(rightCollider->attachedRigidbody(), body);
    EXPECT_EQ(own->GetComponent<Collider>()->attachedRigidbody(), own->GetComponent<Rigidbody>());
    EXPECT_EQ(body->shapeColliders(), (std::vector<Collider*>{leftCollider, rightCollider}));

    Step(150);
    // One rigid shape: both boxes land together and keep their places on the parent.
    EXPECT_NEAR(left->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(right->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(right->transform().position().x - left->transform().position().x, 2.f, 1e-3f);
    EXPECT_EQ(left->transform().localPosition(), Vector3(-1.f, 0.f, 0.f));

    // Without the body the colliders are static: they stay where they are.
    Component::Destroy(body);
    world->RunFrame(Time::fixedDeltaTime());
    EXPECT_EQ(leftCollider->attachedRigidbody(), nullptr);
    const Vector3 before = left->transform().position();
    SceneObject* dropped = Ball("Dropped", {-1.f, 3.f, 0.f}, 0.25f, 1.f);
    Step(100);
    EXPECT_EQ(left->transform().position(), before);
    EXPECT_NEAR(dropped->transform().position().y, before.y + 0.5f + 0.25f, 0.03f);
}

TEST_F(PhysicsTest, ColliderReparentedUnderAnotherBodyJoinsIt) {
    SceneObject* a = SceneObject::Create("A");
    auto* bodyA = a->AddComponent<Rigidbody>();
    SceneObject* b = SceneObject::Create("B");
    b->transform().SetPosition({5.f, 0.f, 0.f});
    auto* bodyB = b->AddComponent<Rigidbody>();
    SceneObject* part = Box("Part", {1.f, 0.f, 0.f}, Vector3(1.f), 0.f, a);
    SceneObject* loose = Box("Loose", {9.f, 0.f, 0.f}, Vector3(1.f), 0.f);
    auto* partCollider = part->GetComponent<Collider>();
    auto* looseCollider = loose->GetComponent<Collider>();
    Step();
    EXPECT_EQ(partCollider->attachedRigidbody(), bodyA);
    EXPECT_EQ(looseCollider->attachedRigidbody(), nullptr);
    part->SetParent(b);
    loose->SetParent(b);
    Step(2);
    EXPECT_EQ(partCollider->attachedRigidbody(), bodyB);
    EXPECT_EQ(looseCollider->attachedRigidbody(), bodyB);
    EXPECT_TRUE(bodyA->shapeColliders().empty());
    EXPECT_EQ(bodyB->shapeColliders().size(), 2u);
}

TEST_F(PhysicsTest, StaticColliderMovedByGameCodeIsWhereItWasMoved) {
    SceneObject* shelf = Box("Shelf", {0.f, 0.f, 0.f}, {2.f, 0.2f, 2.f}, 0.f);
    Step();
    shelf->transform().SetPosition({10.f, 1.f, 0.f});
    SceneObject* ball = Ball("Ball", {10.f, 3.f, 0.f}, 0.5f, 1.f);
    Step(100);
    EXPECT_NEAR(ball->transform().position().y, 1.1f + 0.5f, 0.02f);
}

// A static collider left alone is passed by until its object tells of a change; each kind
// of change, made twice (the second after the first was taken in), must still reach it.
// The shelf's second collider cannot watch the object the first one watches.
TEST_F(PhysicsTest, ChangesReachAStaticColliderLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& holder, SceneObject& shelf, int round)> change;
        // Where the shelf should be found after the change (x; below 0: nowhere).
        std::function<float(int round)> at;
    };
    const Case cases[] = {
        {"shelf moved", [](SceneObject&, SceneObject& s, int r) { s.transform().SetPosition({3.f * r, 0.f, 0.f}); },
         [](int r) { return 3.f * r; }},
        {"holder moved", [](SceneObject& h, SceneObject&, int r) { h.transform().SetPosition({3.f * r, 0.f, 0.f}); },
         [](int r) { return 3.f * r; }},
        {"holder switched off, then on", [](SceneObject& h, SceneObject&, int r) { h.SetActive(r == 2); },
         [](int r) { return r == 2 ? 0.f : -1.f; }},
        {"holder switched off and moved, then on", [](SceneObject& h, SceneObject&, int r) {
             if (r == 1) {
                 h.SetActive(false);
                 return;
             }
             h.transform().SetPosition({6.f, 0.f, 0.f});
             h.SetActive(true);
         },
         [](int r) { return r == 2 ? 6.f : -1.f; }},
        {"colliders off, then on", [](SceneObject&, SceneObject& s, int r) {
             s.GetComponent<BoxCollider>()->SetEnabled(r == 2);
             s.GetComponent<SphereCollider>()->SetEnabled(r == 2);
         },
         [](int r) { return r == 2 ? 0.f : -1.f; }},
        {"shelf moved from a FixedUpdate", [](SceneObject&, SceneObject& s, int r) {
             s.GetComponent<PhysicsDriver>()->onFixed = [&s, r] { s.transform().SetPosition({3.f * r, 0.f, 0.f}); };
         },
         [](int r) { return 3.f * r; }},
    };
    // What a ray straight down at x hits: "box", "ball" or "-".
    auto hitAt = [](float x) -> std::string {
        RaycastHit hit;
        if (!Physics::Raycast({x, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f, Physics::kAllLayers, &hit)) return "-";
        return dynamic_cast<SphereCollider*>(hit.collider.get()) ? "ball" : "box";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world = testing_support::MakeWorld();
        SceneObject* holder = SceneObject::Create("Holder");
        SceneObject* shelf = Box("Shelf", Vector3(0.f), Vector3(1.f), 0.f, holder);
        // A ball on top of the box: a ray at x meets the ball, one at x + 0.4 the box.
        shelf->AddComponent<SphereCollider>()->SetRadius(0.3f);
        shelf->GetComponent<SphereCollider>()->SetCenter({0.f, 1.f, 0.f});
        shelf->AddComponent<PhysicsDriver>();
        for (int round = 1; round <= 2; ++round) {
            Step(20);
            EXPECT_EQ(hitAt(c.at(round - 1) < 0.f ? 0.f : c.at(round - 1)),
                      round == 1 || c.at(round - 1) >= 0.f ? "ball" : "-") << "round " << round;
            c.change(*holder, *shelf, round);
            Step();
            const float x = c.at(round);
            if (x < 0.f) {
                EXPECT_EQ(hitAt(0.f), "-") << "round " << round;
                EXPECT_EQ(hitAt(0.4f), "-") << "round " << round;
                continue;
            }
            EXPECT_EQ(hitAt(x), "ball") << "round " << round;
            EXPECT_EQ(hitAt(x + 0.4f), "box") << "round " << round;
            if (x != c.at(round - 1) && c.at(round - 1) >= 0.f) {
                EXPECT_EQ(hitAt(c.at(round - 1) + 0.4f), "-") << "round " << round;
            }
        }
    }
}

TEST_F(PhysicsTest, WritingADynamicBodysTransformPlacesItAndKeepsItsVelocity) {
    SceneObject* ball = Ball("Ball", {0.f, 0.f, 0.f}, 0.5f, 1.f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1.f, 0.f, 0.f});
    Step();
    ball->transform().SetPosition({0.f, 5.f, 0.f});
    Step();
    EXPECT_NEAR(ball->transform().position().y, 5.f, 1e-5f);
    EXPECT_NEAR(ball->transform().position().x, 0.02f, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-5f);
}

TEST_F(PhysicsTest, MovePositionPlacesTheBodyWithinTheStep) {
    SceneObject* box = Box("Box", {0.f, 0.f, 0.f}, Vector3(1.f), 1.f);
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Step();
    auto* driver = box->AddComponent<PhysicsDriver>();
    driver->onFixed = [&] { rb->MovePosition(rb->position() + Vector3(0.f, 0.f, 0.5f)); };
    Step();  // FixedUpdate runs from the frame after the driver's Start
    Step(4);
    EXPECT_NEAR(box->transform().position().z, 2.f, 1e-5f);
    EXPECT_NEAR(rb->position().z, 2.f, 1e-5f);
}

TEST_F(PhysicsTest, ContinuousDetectionKeepsAFastSmallBodyFromPassingAThinWall) {
    for (bool continuous : {true, false}) {
        world = testing_support::MakeWorld();
        Box("Wall", {0.f, 0.f, 10.f}, {4.f, 4.f, 0.1f}, 0.f);
        SceneObject* pellet = Ball("Pellet", {0.f, 0.f, 0.f}, 0.05f, 0.1f);
        auto* rb = pellet->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetContinuous(continuous);
        rb->SetVelocity({0.f, 0.f, 300.f});  // 6 units per step
        Step(5);
        if (continuous)
            EXPECT_LT(pellet->transform().position().z, 10.f);
        else
            EXPECT_GT(pellet->transform().position().z, 10.f);  // the check would catch tunnelling
    }
}

// The swept pellet stops at whatever wall it would touch, in whichever tree of the
// broadphase the wall sits and whichever way it comes, is turned by an edge it clips, and
// flies on past anything it would not touch.
TEST_F(PhysicsTest, ContinuousDetectionStopsAtWhatTheBodyTouchesAndOnlyThat) {
    enum class Wall { Static, Sleeping, Kinematic, OtherLayer, Trigger };
    enum class Outcome { Stops, Turned, FliesOn };
    struct Case {
        const char* name;
        Wall wall;
        Vector3 velocity;  // several units per step, the wall 0.1 thick
        Outcome outcome;
        float wallEdge = 20.f;  // x of the wall's +x edge; the pellet flies along x = 0
    };
    // The pellet's swept sphere is 0.045 in radius: it clips an edge 0.035 from its path by
    // a centimetre, and clears one 0.055 away by as much.
    const Case cases[] = {
        {"static", Wall::Static, {0.f, 0.f, 300.f}, Outcome::Stops},
        {"static, met at a slant", Wall::Static, {150.f, 60.f, 250.f}, Outcome::Stops},
        {"static, its edge clipped", Wall::Static, {0.f, 0.f, 300.f}, Outcome::Turned, -0.035f},
        {"static, its edge passed close by", Wall::Static, {0.f, 0.f, 300.f}, Outcome::FliesOn, -0.055f},
        {"an asleep body", Wall::Sleeping, {0.f, 0.f, 300.f}, Outcome::Stops},
        {"kinematic", Wall::Kinematic, {0.f, 0.f, 300.f}, Outcome::Stops},
        {"on a layer the pellet ignores", Wall::OtherLayer, {0.f, 0.f, 300.f}, Outcome::FliesOn},
        {"a trigger", Wall::Trigger, {0.f, 0.f, 300.f}, Outcome::FliesOn},
    };
    const int ground = LayerMask::NameToLayer("Ground");
    const int prop = LayerMask::NameToLayer("Prop");
    ASSERT_GE(ground, 0);
    ASSERT_GE(prop, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world = testing_support::MakeWorld();
        ProjectSettings::Mutable().SetLayersCollide(ground, prop, false);
        SceneObject* wall =
            Box("Wall", {c.wallEdge - 20.f, 0.f, 10.f}, {40.f, 40.f, 0.1f}, c.wall == Wall::Sleeping ? 50.f : 0.f);
        SceneObject* pellet = Ball("Pellet", {0.f, 0.f, 0.f}, 0.05f, 0.1f);
        auto* rb = pellet->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetContinuous(true);
        switch (c.wall) {
        case Wall::Sleeping:
            wall->GetComponent<Rigidbody>()->SetUseGravity(false);
            Step(1);
            wall->GetComponent<Rigidbody>()->Sleep();
            ASSERT_TRUE(wall->GetComponent<Rigidbody>()->IsSleeping());
            break;
        case Wall::Kinematic: wall->AddComponent<Rigidbody>()->SetKinematic(true); break;
        case Wall::OtherLayer:
            wall->SetLayer(ground);
            pellet->SetLayer(prop);
            break;
        case Wall::Trigger: wall->GetComponent<BoxCollider>()->SetTrigger(true); break;
        case Wall::Static: break;
        }
        rb->SetVelocity(c.velocity);
        Step(5);
        const Vector3 at = pellet->transform().position();
        switch (c.outcome) {
        case Outcome::Stops: EXPECT_LT(at.z, wall->transform().position().z); break;
        case Outcome::Turned: EXPECT_GT(glm::length(rb->velocity() - c.velocity), 1.f) << "at " << at.x << ", " << at.z; break;
        case Outcome::FliesOn:
            EXPECT_GT(at.z, 20.f);  // not held at the wall
            EXPECT_LT(glm::length(rb->velocity() - c.velocity), 1e-3f);
            break;
        }
    }
}

// A wall of many narrow pieces side by side makes a deep broadphase tree, and a pellet
// flying along it sweeps past a hundred of them in a step; it still stops at the piece it
// meets, or at a post standing at the far end of the row, and only there.
TEST_F(PhysicsTest, ContinuousDetectionStopsAtOnePieceOfAWallOfMany) {
    struct Case {
        float x;
        Vector3 velocity;
        int axis;  // the pellet must stay short of `stop` along this axis
        float stop;
    };
    const Case cases[] = {
        {0.f, {0.f, 0.f, 300.f}, 2, 10.f},
        {7.37f, {0.f, 0.f, 300.f}, 2, 10.f},
        {-13.5f, {0.f, 0.f, 300.f}, 2, 10.f},
        {-19.f, {600.f, 0.f, 0.f}, 0, 15.f},  // beside the row, into the post
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        world = testing_support::MakeWorld();
        Box("Post", {15.05f, 0.f, 10.5f}, {0.1f, 4.f, 2.f}, 0.f);
        constexpr int kPieces = 400;
        for (int i = 0; i < kPieces; ++i)
            Box("Piece", {-20.f + 0.1f * (static_cast<float>(i) + 0.5f), 0.f, 10.f}, {0.1f, 4.f, 0.1f}, 0.f);
        Step(1);
        const bool beside = c.velocity.x != 0.f;
        SceneObject* pellet = Ball("Pellet", {c.x, 0.f, beside ? 10.12f : 0.f}, 0.05f, 0.1f);
        auto* rb = pellet->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetContinuous(true);
        rb->SetVelocity(c.velocity);
        Step(5);
        EXPECT_LT(pellet->transform().position()[c.axis], c.stop);
    }
}

TEST_F(PhysicsTest, LayerCollisionMatrixIsObeyedAndFollowsLayerChanges) {
    const int ground = LayerMask::NameToLayer("Ground");
    const int prop = LayerMask::NameToLayer("Prop");
    ASSERT_GE(ground, 0);
    ASSERT_GE(prop, 0);
    ProjectSettings::Mutable().SetLayersCollide(ground, prop, false);
    Ground()->SetLayer(ground);
    SceneObject* resting = Ball("Resting", {0.f, 2.f, 0.f}, 0.5f, 1.f);
    SceneObject* ghost = Ball("Ghost", {3.f, 2.f, 0.f}, 0.5f, 1.f);
    ghost->SetLayer(prop);
    Step(100);
    EXPECT_NEAR(resting->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(ghost->transform().position().y, -2.f);

    // A body moved to a layer that does not touch the ground drops through it.
    resting->SetLayer(prop);
    Step(50);
    EXPECT_LT(resting->transform().position().y, -1.f);
}

TEST_F(PhysicsTest, EachColliderOfACompoundObeysTheMatrixWithItsOwnLayer) {
    const int ground = LayerMask::NameToLayer("Ground");
    const int prop = LayerMask::NameToLayer("Prop");
    ProjectSettings::Mutable().SetLayersCollide(ground, prop, false);
    Ground()->SetLayer(ground);
    SceneObject* bench = SceneObject::Create("Bench");
    bench->transform().SetPosition({0.f, 1.f, 0.f});
    bench->AddComponent<Rigidbody>();
    SceneObject* solid = Box("Solid", {-1.f, 1.f, 0.f}, Vector3(1.f), 0.f, bench);
    SceneObject* ghost = Box("Ghost", {1.f, 1.f, 0.f}, Vector3(1.f), 0.f, bench);
    ghost->SetLayer(prop);
    Step(60);
    // The solid end stands on the ground; the other end sinks through it.
    EXPECT_GT(solid->transform().position().y, 0.f);
    EXPECT_LT(ghost->transform().position().y, solid->transform().position().y - 0.5f);
}

TEST_F(PhysicsTest, ColliderShapeFollowsTheWorldScale) {
    Ground();
    SceneObject* holder = SceneObject::Create("Holder");
    holder->transform().SetLocalScale(Vector3(2.f));
    SceneObject* box = Box("Box", {0.f, 4.f, 0.f}, Vector3(1.f), 1.f, holder);
    Step(150);
    EXPECT_NEAR(box->transform().position().y, 1.f, 0.02f);
    // Shrinking it later rebuilds the shape.
    holder->transform().SetLocalScale(Vector3(1.f));
    Step(100);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, DisabledOrDestroyedColliderStopsColliding) {
    Ground();
    SceneObject* a = Box("A", {0.f, 0.6f, 0.f}, Vector3(1.f), 1.f);
    SceneObject* b = Box("B", {3.f, 0.6f, 0.f}, Vector3(1.f), 1.f);
    Step(20);
    a->GetComponent<Collider>()->SetEnabled(false);
    Component::Destroy(b->GetComponent<Collider>());
    Step(50);
    EXPECT_LT(a->transform().position().y, -1.f);
    EXPECT_LT(b->transform().position().y, -1.f);
    EXPECT_EQ(b->GetComponent<Rigidbody>()->shapeColliders().size(), 0u);
}

TEST_F(PhysicsTest, ColliderBoundsAreWorldBoxesOfTheirShapes) {
    const float r2 = std::sqrt(0.5f);
    SceneObject* turned = Box("Turned", {1.f, 2.f, 3.f}, Vector3(1.f), 0.f);
    turned->transform().SetEulerAngles({0.f, 45.f, 0.f});
    SceneObject* scaled = SceneObject::Create("Scaled");
    scaled->transform().SetLocalScale({1.f, 3.f, 1.f});
    auto* sphere = scaled->AddComponent<SphereCollider>();
    sphere->SetCenter({0.f, 1.f, 0.f});
    auto* capsule = SceneObject::Create("Capsule")->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    capsule->SetHeight(4.f);
    auto* mesh = SceneObject::Create("Mesh")->AddComponent<MeshCollider>();
    mesh->SetPoints({{0.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 3.f}});
    mesh->transform().SetPosition({0.f, -1.f, 0.f});
    auto* off = Box("Off", Vector3(5.f), Vector3(1.f), 0.f)->GetComponent<Collider>();
    off->SetEnabled(false);

    auto near = [](const Bounds& b, const Vector3& center, const Vector3& size) {
        return glm::length(b.center - center) < 1e-4f && glm::length(b.size - size) < 1e-4f;
    };
    EXPECT_TRUE(near(turned->GetComponent<Collider>()->bounds(), {1.f, 2.f, 3.f}, {2.f * r2, 1.f, 2.f * r2}));
    EXPECT_TRUE(near(sphere->bounds(), {0.f, 3.f, 0.f}, Vector3(3.f)));  // largest axis scales the radius
    EXPECT_TRUE(near(capsule->bounds(), Vector3(0.f), {4.f, 1.f, 1.f}));
    EXPECT_TRUE(near(mesh->bounds(), {1.f, -0.5f, 1.5f}, {2.f, 1.f, 3.f}));
    EXPECT_TRUE(near(off->bounds(), Vector3(0.f), Vector3(0.f)));
}

TEST_F(PhysicsTest, ComponentsReadTheirFieldsFromSceneData) {
    testing_support::TempAssets assets;
    assets.Write("scenes/Yard.json", R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "Crate", "position": [0, 3, 0], "components": [
            {"type": "Rigidbody", "mass": 3, "drag": 0.5, "collisionDetection": 1},
            {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 2, 1]}]},
        {"name": "Post", "position": [4, 3, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true},
            {"type": "CapsuleCollider", "radius": 0.25, "height": 2, "direction": 1}]},
        {"name": "Lamp", "position": [4, 1.5, 0], "components": [
            {"type": "Rigidbody", "useGravity": false},
            {"type": "SphereCollider", "radius": 0.2, "isTrigger": true},
            {"type": "CharacterJoint", "connectedBody": "Post", "enableProjection": true, "swing1Limit": 10}]}
    ]})");
    world = testing_support::MakeWorld(assets.dir());
    ASSERT_TRUE(world->LoadSceneNow("Yard"));
    for (const auto& line : Log::Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    SceneObject* crate = world->FindByPath("/Crate");
    auto* crateBody = crate->GetComponent<Rigidbody>();
    EXPECT_EQ(crateBody->mass(), 3.f);
    EXPECT_EQ(crateBody->drag(), 0.5f);
    EXPECT_EQ(crateBody->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    auto* joint = world->FindByPath("/Lamp")->GetComponent<CharacterJoint>();
    EXPECT_EQ(joint->connectedBody(), world->FindByPath("/Post")->GetComponent<Rigidbody>());
    EXPECT_TRUE(joint->enableProjection());
    EXPECT_TRUE(world->FindByPath("/Lamp")->GetComponent<Collider>()->isTrigger());
    Step(150);
    // The box's centre sits half a unit above its object: the object rests 0.5 up.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(world->FindByPath("/Post")->transform().position(), Vector3(4.f, 3.f, 0.f));
}

TEST_F(PhysicsTest, ComponentsReportFaultsInTheirData) {
    SceneObject* o = SceneObject::Create("Faulty");
    auto* hull = o->AddComponent<MeshCollider>();
    hull->SetPoints({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}});
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetDirection(3);
    auto* joint = o->AddComponent<CharacterJoint>();
    for (const Component* c : std::vector<const Component*>{hull, capsule, joint}) {
        std::vector<std::string> faults;
        c->ConfigurationFaults(faults);
        EXPECT_EQ(faults.size(), 1u) << engine::ComponentRegistry::Get().NameOf(*c);
    }
    // Faulty data makes do: a capsule along an unknown axis stands upright.
    EXPECT_EQ(capsule->bounds().size, Vector3(1.f, 2.f, 1.f));
}

TEST_F(PhysicsTest, SameInputsGiveSameResults) {
    auto run = [&] {
        world = testing_support::MakeWorld();
        Ground();
        std::vector<SceneObject*> boxes;
        for (int i = 0; i < 12; ++i)
            boxes.push_back(Box(Numbered("B", i), {0.3f * static_cast<float>(i % 3), 1.f + 1.1f * static_cast<float>(i), 0.f},
                                Vector3(1.f), 1.f));
        boxes[0]->GetComponent<Rigidbody>()->SetVelocity({3.f, 0.f, 1.f});
        Step(120);
        std::vector<Vector3> out;
        for (SceneObject* b : boxes) out.push_back(b->transform().position());
        return out;
    };
    const std::vector<Vector3> first = run();
    EXPECT_EQ(run(), first);
}

// The step visits only bodies that are awake or whose objects changed: every kind of
// change must still reach a body asleep, the second time as well as the first (each
// visit has to leave the body listening again).
TEST_F(PhysicsTest, ChangesReachABodyAsleep) {
    struct Case {
        const char* name;
        // Makes change number `round` (1 or 2) to the crate, held by `holder`, with a
        // collider on its child `part`.
        std::function<void(SceneObject& holder, SceneObject& crate, SceneObject& part, int round)> change;
        // Whether the simulation sees it.
        std::function<bool(Rigidbody& body, int round)> seen;
    };
    // Whether a ray straight down at x hits anything on `layer` but the ground.
    auto solidAt = [](float x, int layer = 0) {
        RaycastHit hit;
        return Physics::Raycast({x, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f, 1u << layer, &hit) &&
               hit.collider->gameObject().name() != "Ground";
    };
    const Case cases[] = {
        {"holder moved", [](SceneObject& h, SceneObject&, SceneObject&, int r) { h.transform().SetPosition({3.f * r, 0.f, 0.f}); },
         [](Rigidbody& b, int r) { return std::abs(b.position().x - 3.f * r) < 0.01f; }},
        {"crate moved", [](SceneObject&, SceneObject& c, SceneObject&, int r) { c.transform().SetPosition({3.f * r, 0.5f, 0.f}); },
         [](Rigidbody& b, int r) { return std::abs(b.position().x - 3.f * r) < 0.01f; }},
        {"holder switched off, then on", [](SceneObject& h, SceneObject&, SceneObject&, int r) { h.SetActive(r == 2); },
         [&](Rigidbody&, int r) { return solidAt(0.f) == (r == 2); }},
        {"crate on another layer, then back", [](SceneObject&, SceneObject& c, SceneObject& p, int r) {
             c.SetLayer(r == 1 ? 5 : 0);
             p.SetLayer(r == 1 ? 5 : 0);
         },
         [&](Rigidbody&, int r) { return solidAt(0.f, r == 1 ? 5 : 0) && !solidAt(0.f, r == 1 ? 0 : 5); }},
        {"part moved along the crate", [](SceneObject&, SceneObject&, SceneObject& p, int r) { p.transform().SetLocalPosition({2.f * r, 0.f, 0.f}); },
         [&](Rigidbody&, int r) { return solidAt(2.f * r) && !solidAt(2.f * (r - 1)); }},
        {"part's collider off, then on", [](SceneObject&, SceneObject&, SceneObject& p, int r) { p.GetComponent<Collider>()->SetEnabled(r == 2); },
         [&](Rigidbody&, int r) { return solidAt(0.f) == (r == 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world = testing_support::MakeWorld();
        Ground();
        SceneObject* holder = SceneObject::Create("Holder");
        SceneObject* crate = SceneObject::Create("Crate", holder);
        crate->transform().SetPosition({0.f, 0.5f, 0.f});
        auto* body = crate->AddComponent<Rigidbody>();
        body->SetUseGravity(false);  // without its collider it would fall through the ground
        SceneObject* part = Box("Part", {0.f, 0.5f, 0.f}, Vector3(1.f), 0.f, crate);
        for (int round = 1; round <= 2; ++round) {
            Step(150);
            if (crate->activeInHierarchy()) {
                ASSERT_TRUE(body->IsSleeping()) << "round " << round;
            }
            c.change(*holder, *crate, *part, round);
            Step();
            EXPECT_TRUE(c.seen(*body, round)) << "round " << round;
        }
    }
}

// Bullet's passes over bodies leave out kinematic bodies asleep: every way of moving one
// must bring it back, the second time it has fallen asleep as well as the first. Bullet
// gives a moved kinematic body the velocity of its move, which is what pushes others.
TEST_F(PhysicsTest, AKinematicBodyAsleepTakesUpItsMoveWhenMoved) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& holder, Rigidbody& body, float x)> move;
    };
    const Case cases[] = {
        {"its transform written", [](SceneObject&, Rigidbody& b, float x) { b.transform().SetPosition({x, 0.5f, 0.f}); }},
        {"MovePosition", [](SceneObject&, Rigidbody& b, float x) { b.MovePosition({x, 0.5f, 0.f}); }},
        {"its holder moved", [](SceneObject& h, Rigidbody&, float x) { h.transform().SetPosition({x, 0.f, 0.f}); }},
        {"woken first", [](SceneObject&, Rigidbody& b, float x) {
             b.WakeUp();
             b.transform().SetPosition({x, 0.5f, 0.f});
         }},
        {"made dynamic and kinematic again", [](SceneObject&, Rigidbody& b, float x) {
             b.SetKinematic(false);
             b.SetKinematic(true);
             b.transform().SetPosition({x, 0.5f, 0.f});
         }},
    };
    const float dt = Time::fixedDeltaTime();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world = testing_support::MakeWorld();
        SceneObject* holder = SceneObject::Create("Holder");
        SceneObject* crate = Box("Crate", {0.f, 0.5f, 0.f}, Vector3(1.f), 1.f, holder);
        auto* body = crate->GetComponent<Rigidbody>();
        body->SetKinematic(true);
        // A ball floating just clear of its +x face, that the move pushes away.
        auto* ball = Ball("Ball", {1.1f, 0.5f, 0.f}, 0.5f, 1.f)->GetComponent<Rigidbody>();
        ball->SetUseGravity(false);
        float x = 0.f;
        for (int round = 1; round <= 2; ++round) {
            Step(250);  // both fall asleep, the ball two seconds after the crate
            ASSERT_TRUE(ball->IsSleeping()) << "round " << round;
            ASSERT_EQ(body->velocity(), Vector3(0.f)) << "round " << round;
            x += 0.2f;
            c.move(*holder, *body, x);
            Step();
            EXPECT_NEAR(body->position().x, x, 1e-4f) << "round " << round;
            EXPECT_NEAR(body->velocity().x, 0.2f / dt, 0.01f) << "round " << round;
            EXPECT_GT(ball->velocity().x, 1.f) << "round " << round;
            ball->transform().SetPosition({x + 1.1f, 0.5f, 0.f});
            ball->SetVelocity(Vector3(0.f));
        }
    }
}

// After each step the write-back visits only what Bullet may have moved; whatever it
// skips must still show its simulated pose: a body as it falls asleep, a sleeper that a
// contact woke, a sleeper whose object sits below a moving body (and above another).
TEST_F(PhysicsTest, EveryBodyShowsItsSimulatedPoseAfterEachStep) {
    struct Case {
        const char* name;
        // Builds the scene; returns the bodies to watch, the first being the one the case is about.
        std::function<std::vector<Rigidbody*>()> build;
        int steps;
        // What must have happened to the first body, given its position before and after.
        std::function<void(Rigidbody&, const Vector3& from, bool sleptAtSomeStep, bool wokeAtSomeStep)> check;
    };
    const Case cases[] = {
        {"settles and falls asleep",
         [this] {
             Ground();
             return std::vector<Rigidbody*>{Box("Box", {0.f, 1.5f, 0.f}, Vector3(1.f), 1.f)->GetComponent<Rigidbody>()};
         },
         200, [](Rigidbody& b, const Vector3&, bool slept, bool) {
             EXPECT_TRUE(slept);
             EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
         }},
        {"asleep, knocked away by a ball",
         [this] {
             Ground();
             auto* box = Box("Box", {0.f, 0.5f, 0.f}, Vector3(1.f), 1.f)->GetComponent<Rigidbody>();
             Step(150);
             EXPECT_TRUE(box->IsSleeping());
             auto* ball = Ball("Ball", {-3.f, 0.5f, 0.f}, 0.4f, 5.f)->GetComponent<Rigidbody>();
             ball->SetUseGravity(false);
             ball->SetVelocity({8.f, 0.f, 0.f});
             return std::vector<Rigidbody*>{box, ball};
         },
         40, [](Rigidbody& b, const Vector3& from, bool, bool woke) {
             EXPECT_TRUE(woke);
             EXPECT_GT(b.transform().position().x - from.x, 0.2f);
         }},
        {"asleep between a moving body above and one below",
         [this] {
             auto floating = [](SceneObject* o, const Vector3& v) {
                 auto* b = o->AddComponent<Rigidbody>();
                 b->SetUseGravity(false);
                 b->SetVelocity(v);
                 return b;
             };
             SceneObject* top = SceneObject::Create("Top");
             SceneObject* middle = SceneObject::Create("Middle", top);
             middle->transform().SetPosition({0.f, 2.f, 0.f});
             SceneObject* bottom = SceneObject::Create("Bottom", middle);
             bottom->transform().SetPosition({0.f, 4.f, 0.f});
             Rigidbody* a = floating(top, Vector3(0.f));
             Rigidbody* n = floating(middle, Vector3(0.f));
             Rigidbody* c = floating(bottom, Vector3(0.f));
             Step(150);
             EXPECT_TRUE(n->IsSleeping());
             a->SetVelocity({1.f, 0.f, 0.f});
             c->SetVelocity({0.f, 0.f, 1.f});
             return std::vector<Rigidbody*>{n, a, c};
         },
         60, [](Rigidbody& b, const Vector3& from, bool, bool woke) {
             EXPECT_FALSE(woke);
             EXPECT_EQ(b.transform().position(), from);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world = testing_support::MakeWorld();
        const std::vector<Rigidbody*> bodies = c.build();
        const Vector3 from = bodies[0]->transform().position();
        bool slept = false, woke = false;
        for (int i = 0; i < c.steps; ++i) {
            Step();
            slept = slept || bodies[0]->IsSleeping();
            woke = woke || !bodies[0]->IsSleeping();
            for (Rigidbody* b : bodies) {
                SCOPED_TRACE(b->gameObject().name() + " at step " + std::to_string(i));
                ASSERT_LT(glm::length(b->transform().position() - b->position()), 1e-4f);
                ASSERT_GT(std::abs(glm::dot(b->transform().rotation(), b->rotation())), 1.f - 1e-5f);
            }
        }
        c.check(*bodies[0], from, slept, woke);
    }
}

// ---------------------------------------------------------------------------------
// Character joints

class PhysicsJointTest : public PhysicsTest {
protected:
    // A 1 × 0.2 × 0.2 bone hanging along -y from a fixed anchor at (0, 2, 0).
    SceneObject* Bone(float swing1, float swing2) {
        SceneObject* bone = Box("Bone", {0.f, 1.5f, 0.f}, {0.2f, 1.f, 0.2f}, 1.f);
        auto* joint = bone->AddComponent<CharacterJoint>();
        joint->SetAnchor({0.f, 0.5f, 0.f});
        joint->SetAxes({0.f, -1.f, 0.f}, {1.f, 0.f, 0.f});
        joint->SetLimits(-10.f, 10.f, swing1, swing2);
        return bone;
    }
    static float AnchorError(SceneObject* bone) {
        return glm::length(bone->transform().TransformPoint({0.f, 0.5f, 0.f}) - Vector3(0.f, 2.f, 0.f));
    }
    static float SwingDegrees(SceneObject* bone) {
        const float c = glm::dot(bone->transform().up(), Vectors::Up);
        return std::acos(std::clamp(c, -1.f, 1.f)) * kRad2Deg;
    }
};

TEST_F(PhysicsJointTest, HoldsTheBodyAtItsAnchorWithinEachSwingLimit) {
    // swing1 turns about the swing axis (x: a push along z), swing2 about the third
    // axis (z: a push along x).
    struct Case {
        Vector3 push;
        float limit;
    };
    const Case cases[] = {{{3.f, 0.f, 0.f}, 50.f}, {{0.f, 0.f, 3.f}, 20.f}};
    for (const Case& c : cases) {
        world = testing_support::MakeWorld();
        SceneObject* bone = Bone(20.f, 50.f);
        Step();
        bone->GetComponent<Rigidbody>()->SetVelocity(c.push);
        float maxSwing = 0.f, maxError = 0.f;
        for (int i = 0; i < 150; ++i) {
            Step();
            maxSwing = std::max(maxSwing, SwingDegrees(bone));
            maxError = std::max(maxError, AnchorError(bone));
        }
        // The limit is met once it is passed, so the swing may overshoot it by a step's turn.
        EXPECT_GT(maxSwing, c.limit - 5.f) << "limit " << c.limit;
        EXPECT_LT(maxSwing, c.limit + 8.f) << "limit " << c.limit;
        EXPECT_LT(maxError, 0.05f);
    }
}

TEST_F(PhysicsJointTest, TwistStaysBetweenItsLowAndHighLimits) {
    const Vector3 axis(0.f, -1.f, 0.f);  // the bone's, in the world
    for (float spin : {8.f, -8.f}) {
        world = testing_support::MakeWorld();
        SceneObject* bone = Bone(30.f, 30.f);
        bone->GetComponent<CharacterJoint>()->SetLimits(-10.f, 60.f, 30.f, 30.f);
        Step();
        bone->GetComponent<Rigidbody>()->SetAngularVelocity(axis * spin);
        float lowest = 0.f, highest = 0.f;
        for (int i = 0; i < 100; ++i) {
            Step();
            const Quaternion q = bone->transform().rotation();
            const float twist = 2.f * std::atan2(glm::dot(Vector3(q.x, q.y, q.z), axis), q.w) * kRad2Deg;
            lowest = std::min(lowest, twist);
            highest = std::max(highest, twist);
        }
        // A limit is met once passed, so the twist may overshoot it by one step's turn.
        const float stepTurn = 8.f * Time::fixedDeltaTime() * kRad2Deg + 1.f;
        if (spin > 0.f) {
            EXPECT_GT(highest, 55.f);
            EXPECT_LT(highest, 60.f + stepTurn);
        } else {
            EXPECT_LT(lowest, -5.f);
            EXPECT_GT(lowest, -10.f - stepTurn);
        }
    }
}

TEST_F(PhysicsJointTest, ConnectsToAnotherBody) {
    SceneObject* upper = Box("Upper", {0.f, 2.5f, 0.f}, {0.2f, 1.f, 0.2f}, 1.f);
    upper->GetComponent<Rigidbody>()->SetKinematic(true);
    SceneObject* bone = Bone(45.f, 45.f);
    bone->GetComponent<CharacterJoint>()->SetConnectedBody(upper->GetComponent<Rigidbody>());
    Step(20);
    upper->transform().SetPosition({3.f, 2.5f, 0.f});  // the joint drags the bone along
    Step(100);
    EXPECT_LT(glm::length(bone->transform().TransformPoint({0.f, 0.5f, 0.f}) - Vector3(3.f, 2.f, 0.f)), 0.05f);
    // Without the connected body the joint holds the bone where the anchor is.
    Component::Destroy(upper->GetComponent<Rigidbody>());
    Step(100);
    EXPECT_LT(glm::length(bone->transform().TransformPoint({0.f, 0.5f, 0.f}) - Vector3(3.f, 2.f, 0.f)), 0.05f);
}

// A standing ragdoll is kinematic from end to end, and its joints are made then; they hold
// as soon as a limb turns dynamic, and when the whole chain does, it falls as one.
TEST_F(PhysicsJointTest, AJointMadeBetweenKinematicBodiesHoldsOnceOneTurnsDynamic) {
    SceneObject* upper = Box("Upper", {0.f, 2.5f, 0.f}, {0.2f, 1.f, 0.2f}, 1.f);
    auto* upperBody = upper->GetComponent<Rigidbody>();
    upperBody->SetKinematic(true);
    SceneObject* bone = Bone(45.f, 45.f);
    auto* boneBody = bone->GetComponent<Rigidbody>();
    boneBody->SetKinematic(true);
    bone->GetComponent<CharacterJoint>()->SetConnectedBody(upperBody);
    Step(20);
    boneBody->SetKinematic(false);
    upper->transform().SetPosition({3.f, 2.5f, 0.f});
    Step(100);
    EXPECT_LT(glm::length(bone->transform().TransformPoint({0.f, 0.5f, 0.f}) - Vector3(3.f, 2.f, 0.f)), 0.05f);

    upperBody->SetKinematic(false);
    Step(30);
    EXPECT_LT(upper->transform().position().y, 1.5f);  // fallen
    const Vector3 upperEnd = upper->transform().TransformPoint({0.f, -0.5f, 0.f});
    EXPECT_LT(glm::length(bone->transform().TransformPoint({0.f, 0.5f, 0.f}) - upperEnd), 0.05f);
}

TEST_F(PhysicsJointTest, ProjectionPutsAnOverstretchedBodyBackOnItsAnchor) {
    for (bool projection : {true, false}) {
        world = testing_support::MakeWorld();
        SceneObject* bone = Bone(30.f, 30.f);
        bone->GetComponent<CharacterJoint>()->SetEnableProjection(projection);
        Step(2);
        // Torn a unit away from its anchor: the solver closes only part of that gap in a step.
        bone->transform().SetPosition(bone->transform().position() + Vector3(0.f, -1.f, 0.f));
        float maxError = 0.f;
        for (int i = 0; i < 3; ++i) {
            Step();
            maxError = std::max(maxError, AnchorError(bone));
        }
        if (projection)
            EXPECT_LE(maxError, 0.1f + 1e-3f);
        else
            EXPECT_GT(maxError, 0.1f);
    }
}

// A change of a joint's projection settings reaches a limb that sleeps. The limb is left
// asleep a unit away from its anchor by moving its kinematic holder while projection
// could not reach it (Bullet does not wake what is jointed to a kinematic body).
TEST_F(PhysicsJointTest, ProjectionSettingsChangedWhileTheBodySleepsTakeEffect) {
    for (bool byDistance : {true, false}) {
        SCOPED_TRACE(byDistance ? "distance" : "switched on");
        world = testing_support::MakeWorld();
        SceneObject* holder = Box("Holder", {0.f, 2.5f, 0.f}, Vector3(0.5f), 1.f);
        holder->GetComponent<Rigidbody>()->SetKinematic(true);
        SceneObject* limb = Box("Limb", {0.f, 1.75f, 0.f}, {0.2f, 1.f, 0.2f}, 1.f);
        auto* joint = limb->AddComponent<CharacterJoint>();
        joint->SetAnchor({0.f, 0.5f, 0.f});
        joint->SetAxes({0.f, -1.f, 0.f}, {1.f, 0.f, 0.f});
        joint->SetConnectedBody(holder->GetComponent<Rigidbody>());
        joint->SetEnableProjection(byDistance);
        joint->SetProjectionDistance(10.f);
        Step(200);
        ASSERT_TRUE(limb->GetComponent<Rigidbody>()->IsSleeping());
        holder->transform().SetPosition({1.f, 2.5f, 0.f});
        Step(200);  // the holder falls asleep too
        ASSERT_TRUE(limb->GetComponent<Rigidbody>()->IsSleeping());
        const auto gap = [&] {
            return glm::length(limb->transform().TransformPoint({0.f, 0.5f, 0.f}) -
                               holder->transform().TransformPoint({0.f, -0.25f, 0.f}));
        };
        ASSERT_GT(gap(), 0.9f);
        if (byDistance) {
            joint->SetProjectionDistance(0.05f);
        } else {
            joint->SetProjectionDistance(0.05f);
            Step(5);  // off: nothing happens
            ASSERT_GT(gap(), 0.9f);
            joint->SetEnableProjection(true);
        }
        Step();
        EXPECT_LE(gap(), 0.05f + 1e-3f);
    }
}

// Bullet does not wake bodies jointed to a kinematic one when it moves: projection alone
// carries a sleeping chain along, link after link within the same step, and what it moves
// shows where it went.
TEST_F(PhysicsJointTest, ProjectionCarriesASleepingChainAfterItsKinematicAnchor) {
    SceneObject* holder = Box("Holder", {0.f, 2.5f, 0.f}, Vector3(0.5f), 1.f);
    holder->GetComponent<Rigidbody>()->SetKinematic(true);
    auto link = [&](const char* name, float top, Rigidbody* above) {
        SceneObject* o = Box(name, {0.f, top - 0.5f, 0.f}, {0.2f, 1.f, 0.2f}, 1.f);
        auto* joint = o->AddComponent<CharacterJoint>();
        joint->SetAnchor({0.f, 0.5f, 0.f});
        joint->SetAxes({0.f, -1.f, 0.f}, {1.f, 0.f, 0.f});
        joint->SetConnectedBody(above);
        joint->SetEnableProjection(true);
        joint->SetProjectionDistance(0.05f);
        return o;
    };
    SceneObject* upper = link("Upper", 2.25f, holder->GetComponent<Rigidbody>());
    SceneObject* lower = link("Lower", 1.25f, upper->GetComponent<Rigidbody>());
    Step(200);
    ASSERT_TRUE(upper->GetComponent<Rigidbody>()->IsSleeping());
    ASSERT_TRUE(lower->GetComponent<Rigidbody>()->IsSleeping());

    holder->transform().SetPosition({1.f, 2.5f, 0.f});
    Step();
    // Each link's top stays on the point of the one above it that it hangs from.
    const auto gap = [](SceneObject* o, const Vector3& anchorAbove) {
        return glm::length(o->transform().TransformPoint({0.f, 0.5f, 0.f}) - anchorAbove);
    };
    EXPECT_LE(gap(upper, holder->transform().TransformPoint({0.f, -0.25f, 0.f})), 0.05f + 1e-3f);
    EXPECT_LE(gap(lower, upper->transform().TransformPoint({0.f, -0.5f, 0.f})), 0.05f + 1e-3f);
    for (SceneObject* o : {upper, lower}) {
        auto* body = o->GetComponent<Rigidbody>();
        EXPECT_GT(o->transform().position().x, 0.9f) << o->name();
        EXPECT_LT(glm::length(o->transform().position() - body->position()), 1e-4f) << o->name();
    }
}

TEST_F(PhysicsJointTest, BodiesOfOneJointChainPassThroughEachOtherUntilTheChainBreaks) {
    // Two limbs hang from one kinematic base, not joined to each other, and start
    // overlapping: through the base they are one ragdoll, so they stay put, while a
    // stranger in the same place is pushed out.
    for (bool stranger : {false, true}) {
        world = testing_support::MakeWorld();
        SceneObject* base = Box("Base", {0.f, 2.f, 0.f}, Vector3(0.2f), 1.f);
        base->GetComponent<Rigidbody>()->SetKinematic(true);
        auto limb = [&](const char* name, const Vector3& pos, bool joined) {
            SceneObject* o = Box(name, pos, Vector3(1.f), 1.f);
            o->GetComponent<Rigidbody>()->SetUseGravity(false);
            if (!joined) return o;
            auto* j = o->AddComponent<CharacterJoint>();
            j->SetConnectedBody(base->GetComponent<Rigidbody>());
            j->SetAnchor({0.f, 2.f - pos.y, 0.f});
            return o;
        };
        SceneObject* left = limb("Left", {0.f, 0.f, 0.f}, true);
        SceneObject* right = limb("Right", {0.2f, 0.f, 0.f}, !stranger);
        Step(10);
        const float apart = glm::distance(left->transform().position(), right->transform().position());
        if (stranger) {
            EXPECT_GT(apart, 0.5f);
            continue;
        }
        EXPECT_NEAR(apart, 0.2f, 0.01f);
        // Without its joint the right limb is a stranger too.
        Component::Destroy(right->GetComponent<CharacterJoint>());
        Step(10);
        EXPECT_GT(glm::distance(left->transform().position(), right->transform().position()), 0.5f);
    }
}

TEST_F(PhysicsJointTest, ABodyJoinedToAChainLaterPassesThroughItsLimbs) {
    // A loose body far off, bodies without joints listed between, then moved into the
    // left limb and joined to the base in the same frame: from then on it is one of the
    // ragdoll's limbs, and the two stay overlapped.
    for (bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "joined" : "loose");
        world = testing_support::MakeWorld();
        SceneObject* base = Box("Base", {0.f, 2.f, 0.f}, Vector3(0.2f), 1.f);
        base->GetComponent<Rigidbody>()->SetKinematic(true);
        SceneObject* left = Box("Left", {0.f, 0.f, 0.f}, Vector3(1.f), 1.f);
        left->GetComponent<Rigidbody>()->SetUseGravity(false);
        auto* j = left->AddComponent<CharacterJoint>();
        j->SetConnectedBody(base->GetComponent<Rigidbody>());
        j->SetAnchor({0.f, 2.f, 0.f});
        for (size_t i = 0; i < 3; ++i) Box(Numbered("Crate", i), {20.f + 3.f * i, 0.f, 0.f}, Vector3(1.f), 1.f);
        SceneObject* late = Box("Late", {10.f, 0.f, 0.f}, Vector3(1.f), 1.f);
        late->GetComponent<Rigidbody>()->SetUseGravity(false);
        Step(10);
        late->transform().SetPosition({0.2f, 0.f, 0.f});
        if (joined) {
            auto* lj = late->AddComponent<CharacterJoint>();
            lj->SetConnectedBody(base->GetComponent<Rigidbody>());
            lj->SetAnchor({-0.2f, 2.f, 0.f});
        }
        Step(10);
        const float apart = glm::distance(left->transform().position(), late->transform().position());
        if (joined) {
            EXPECT_NEAR(apart, 0.2f, 0.01f);
        } else {
            EXPECT_GT(apart, 0.5f);
        }
    }
}

} // namespace physics_test
