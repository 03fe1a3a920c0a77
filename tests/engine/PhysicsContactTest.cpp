#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace physics_contact_test {

// Records the contact calls it receives.
class ContactLog : public Component {
public:
    struct Enter {
        std::string other;
        Rigidbody* otherBody;
        Vector3 impulse;
        float relativeVelocity;
        size_t points;
    };
    std::vector<Enter> enters;
    std::vector<std::string> triggers;
    std::function<void(const Collision&)> onCollision;

    void OnCollisionEnter(const Collision& c) override {
        enters.push_back({c.gameObject->name(), c.rigidbody, c.impulse, c.relativeVelocity, c.contacts.size()});
        EXPECT_EQ(&c.collider->gameObject(), c.gameObject);
        if (onCollision) onCollision(c);
    }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject().name()); }
    std::vector<std::string> Others() const {
        std::vector<std::string> out;
        for (const Enter& e : enters) out.push_back(e.other);
        return out;
    }
};
SKY_COMPONENT(ContactLog, Component);

class PhysicsContactTest : public ::testing::Test {
protected:
    void SetUp() override { world = testing_support::MakeWorld(); }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world->RunFrame(Time::fixedDeltaTime());
    }
    ContactLog* Ground() {
        SceneObject* g = SceneObject::Create("Ground");
        g->transform().SetPosition({0.f, -0.5f, 0.f});
        g->AddComponent<BoxCollider>()->SetSize({40.f, 1.f, 40.f});
        return g->AddComponent<ContactLog>();
    }
    ContactLog* Ball(const std::string& name, const Vector3& pos, float mass = 1.f) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(pos);
        o->AddComponent<SphereCollider>()->SetRadius(0.5f);
        o->AddComponent<Rigidbody>()->SetMass(mass);
        return o->AddComponent<ContactLog>();
    }
    std::unique_ptr<World> world;
};

TEST_F(PhysicsContactTest, OneEnterCallPerNewContactWithTheOtherSidesDetails) {
    ContactLog* ground = Ground();
    ContactLog* ball = Ball("Ball", {0.f, 2.5f, 0.f}, 2.f);
    auto* body = ball->GetComponent<Rigidbody>();
    Step(150);  // falls, lands, rests
    ASSERT_EQ(ball->Others(), (std::vector<std::string>{"Ground"}));
    ASSERT_EQ(ground->Others(), (std::vector<std::string>{"Ball"}));
    const ContactLog::Enter& onBall = ball->enters[0];
    const ContactLog::Enter& onGround = ground->enters[0];
    EXPECT_EQ(onBall.otherBody, nullptr);  // the ground is static
    EXPECT_EQ(onGround.otherBody, body);
    EXPECT_GE(onBall.points, 1u);
    // Dropped 2 units: it meets the ground at about sqrt(2 g h), and the ground
    // stops it: the impulse is about mass × speed, upwards on the ball.
    const float speed = std::sqrt(2.f * 9.81f * 2.f);
    EXPECT_NEAR(onBall.relativeVelocity, speed, 0.5f);
    EXPECT_GT(onBall.impulse.y, 0.5f * 2.f * speed);
    EXPECT_LT(onBall.impulse.y, 1.5f * 2.f * speed);
    EXPECT_EQ(onGround.impulse, -onBall.impulse);

    // Lifted and dropped again: a new contact.
    ball->transform().SetPosition({0.f, 2.f, 0.f});
    Step(100);
    EXPECT_EQ(ball->enters.size(), 2u);
    EXPECT_EQ(ground->enters.size(), 2u);
}

TEST_F(PhysicsContactTest, ContactThatOpensByLessThanTheContactMarginIsNotNewWhenItCloses) {
    Ground();
    ContactLog* ball = Ball("Ball", {0.f, 0.5f, 0.f});
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto placeAt = [&](float y) {
        ball->transform().SetPosition({0.f, y, 0.f});
        Step(3);
    };
    placeAt(0.5f);
    EXPECT_EQ(ball->enters.size(), 1u);
    placeAt(0.51f);  // apart, but Bullet still keeps the contact
    placeAt(0.5f);
    EXPECT_EQ(ball->enters.size(), 1u);
    placeAt(0.8f);  // well apart: the contact ends
    placeAt(0.5f);
    EXPECT_EQ(ball->enters.size(), 2u);
}

TEST_F(PhysicsContactTest, CallsReachTheCollidersObjectAndItsBodysObject) {
    ContactLog* ground = Ground();
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform().SetPosition({0.f, 1.5f, 0.f});
    auto* body = parent->AddComponent<Rigidbody>();
    ContactLog* onParent = parent->AddComponent<ContactLog>();
    ContactLog* muted = parent->AddComponent<ContactLog>();
    muted->SetEnabled(false);
    SceneObject* foot = SceneObject::Create("Foot", parent);
    foot->transform().SetLocalPosition({0.f, -0.5f, 0.f});
    foot->AddComponent<BoxCollider>()->SetSize({1.f, 0.2f, 1.f});
    ContactLog* onFoot = foot->AddComponent<ContactLog>();
    Step(100);
    EXPECT_EQ(onParent->Others(), (std::vector<std::string>{"Ground"}));
    EXPECT_EQ(onFoot->Others(), (std::vector<std::string>{"Ground"}));
    EXPECT_TRUE(muted->enters.empty());
    ASSERT_EQ(ground->Others(), (std::vector<std::string>{"Foot"}));
    EXPECT_EQ(ground->enters[0].otherBody, body);
}

TEST_F(PhysicsContactTest, TriggersReportEntryAndLetBodiesThrough) {
    ContactLog* ground = Ground();
    SceneObject* zone = SceneObject::Create("Zone");
    // Its bottom face half a unit above the resting ball: a ball that rests against
    // the face touches it again, and that would be a second entry.
    zone->transform().SetPosition({0.f, 2.5f, 0.f});
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize(Vector3(2.f));
    box->SetTrigger(true);
    ContactLog* onZone = zone->AddComponent<ContactLog>();
    ContactLog* ball = Ball("Ball", {0.f, 5.f, 0.f});
    Step(150);
    EXPECT_EQ(onZone->triggers, (std::vector<std::string>{"Ball"}));
    EXPECT_EQ(ball->triggers, (std::vector<std::string>{"Zone"}));
    EXPECT_TRUE(onZone->enters.empty());
    EXPECT_EQ(ball->Others(), (std::vector<std::string>{"Ground"}));
    EXPECT_EQ(ground->Others(), (std::vector<std::string>{"Ball"}));
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);  // fell through the zone
}

// A character's trigger on its root and kinematic limbs below it (an enemy before it
// falls): the limbs are never reported, whatever enters from outside still is.
TEST_F(PhysicsContactTest, TriggerIgnoresBodiesBelowItsOwnObject) {
    SceneObject* enemy = SceneObject::Create("Enemy");
    auto* trigger = enemy->AddComponent<BoxCollider>();
    trigger->SetSize(Vector3(2.f));
    trigger->SetTrigger(true);
    ContactLog* onEnemy = enemy->AddComponent<ContactLog>();
    SceneObject* limb = SceneObject::Create("Limb", enemy);
    limb->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
    limb->AddComponent<Rigidbody>()->SetKinematic(true);
    ContactLog* onLimb = limb->AddComponent<ContactLog>();
    Step(5);
    limb->transform().SetLocalPosition({0.2f, 0.f, 0.f});  // moving inside does not count either
    Step(5);
    EXPECT_TRUE(onEnemy->triggers.empty());
    EXPECT_TRUE(onLimb->triggers.empty());
    ContactLog* ball = Ball("Ball", {0.f, 3.f, 0.f});
    Step(40);
    EXPECT_EQ(onEnemy->triggers, (std::vector<std::string>{"Ball"}));
    EXPECT_EQ(ball->triggers, (std::vector<std::string>{"Enemy"}));
}

// Placed things that rest skip the narrow phase, and a kinematic body left alone falls
// asleep: neither may hide a later move.
TEST_F(PhysicsContactTest, KinematicBodyMovedAfterRestingStillEntersATriggerAndWakesWhatLiesOnIt) {
    SceneObject* zone = SceneObject::Create("Zone");
    zone->transform().SetPosition({10.f, 1.f, 0.f});
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize(Vector3(2.f));
    box->SetTrigger(true);
    ContactLog* onZone = zone->AddComponent<ContactLog>();
    SceneObject* platform = SceneObject::Create("Platform");
    platform->AddComponent<BoxCollider>()->SetSize({4.f, 0.5f, 4.f});
    auto* platformBody = platform->AddComponent<Rigidbody>();
    platformBody->SetKinematic(true);
    ContactLog* crate = Ball("Crate", {0.f, 1.f, 0.f});
    auto* crateBody = crate->GetComponent<Rigidbody>();
    Step(250);  // five seconds: the crate and the platform fall asleep
    ASSERT_TRUE(crateBody->IsSleeping());
    // Sliding the platform wakes the crate on it, which rides along.
    for (int i = 1; i <= 20; ++i) {
        platform->transform().SetPosition({0.02f * static_cast<float>(i), 0.f, 0.f});
        Step();
    }
    EXPECT_FALSE(crateBody->IsSleeping());
    EXPECT_GT(crate->transform().position().x, 0.05f);
    // A kinematic body placed into a trigger after resting is reported once.
    Step(200);
    EXPECT_TRUE(onZone->triggers.empty());
    platform->transform().SetPosition({10.f, 1.f, 0.f});
    Step(3);
    EXPECT_EQ(onZone->triggers, (std::vector<std::string>{"Platform"}));
    Step(60);
    EXPECT_EQ(onZone->triggers, (std::vector<std::string>{"Platform"}));
}

TEST_F(PhysicsContactTest, KinematicBodyHitByADynamicOneReportsBothBodies) {
    SceneObject* post = SceneObject::Create("Post");
    post->transform().SetPosition({0.f, 0.f, 4.f});
    post->AddComponent<BoxCollider>()->SetSize({2.f, 2.f, 1.f});
    auto* postBody = post->AddComponent<Rigidbody>();
    postBody->SetKinematic(true);
    ContactLog* onPost = post->AddComponent<ContactLog>();
    ContactLog* ball = Ball("Ball", {0.f, 0.f, 0.f});
    auto* ballBody = ball->GetComponent<Rigidbody>();
    ballBody->SetUseGravity(false);
    ballBody->SetVelocity({0.f, 0.f, 10.f});
    Step(30);
    ASSERT_EQ(onPost->Others(), (std::vector<std::string>{"Ball"}));
    ASSERT_EQ(ball->Others(), (std::vector<std::string>{"Post"}));
    EXPECT_EQ(onPost->enters[0].otherBody, ballBody);
    ASSERT_EQ(ball->enters[0].otherBody, postBody);
    EXPECT_TRUE(ball->enters[0].otherBody->isKinematic());
}

TEST_F(PhysicsContactTest, DestroyedColliderIsNeverCalledBack) {
    ContactLog* ground = Ground();
    ContactLog* a = Ball("A", {0.f, 2.f, 0.f});
    ContactLog* b = Ball("B", {3.f, 2.f, 0.f});
    ContactLog* c = Ball("C", {6.f, 2.f, 0.f});
    Ref<SceneObject> bObject(&b->gameObject());
    // C's collider is destroyed before anything touches; B is destroyed by the
    // ground's first call, in the very step in which it lands beside A.
    Component::Destroy(c->GetComponent<Collider>());
    ground->onCollision = [&](const Collision&) {
        if (bObject) SceneObject::Destroy(bObject.get());
    };
    Step(100);
    EXPECT_EQ(a->Others(), (std::vector<std::string>{"Ground"}));
    EXPECT_EQ(ground->Others(), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(bObject);
    EXPECT_TRUE(c->enters.empty());
    EXPECT_LT(c->transform().position().y, -1.f);  // without its collider it fell through
}

TEST_F(PhysicsContactTest, CallThatDestroysTheOtherObjectIsSafe) {
    for (bool immediate : {true, false}) {
        world = testing_support::MakeWorld();
        ContactLog* ground = Ground();
        ContactLog* a = Ball("A", {0.f, 2.f, 0.f});
        Ref<SceneObject> aObject(&a->gameObject());
        ground->onCollision = [&](const Collision& c) {
            if (immediate)
                SceneObject::DestroyImmediate(c.gameObject);
            else
                SceneObject::Destroy(c.gameObject);
        };
        Ball("B", {3.f, 4.f, 0.f});  // lands later, on a world that lost A
        Step(150);
        EXPECT_FALSE(aObject);
        EXPECT_EQ(ground->Others(), (std::vector<std::string>{"A", "B"})) << (immediate ? "immediate" : "deferred");
    }
}

TEST_F(PhysicsContactTest, CompoundBodyReportsTheColliderThatTouched) {
    ContactLog* ground = Ground();
    SceneObject* table = SceneObject::Create("Table");
    table->transform().SetPosition({0.f, 3.f, 0.f});
    table->AddComponent<Rigidbody>();
    SceneObject* top = SceneObject::Create("Top", table);
    top->AddComponent<BoxCollider>()->SetSize({2.f, 0.2f, 2.f});
    SceneObject* leg = SceneObject::Create("Leg", table);
    leg->transform().SetLocalPosition({0.f, -1.f, 0.f});
    leg->AddComponent<BoxCollider>()->SetSize({0.2f, 2.f, 0.2f});
    Step(100);
    ASSERT_FALSE(ground->enters.empty());
    EXPECT_EQ(ground->enters[0].other, "Leg");
}

} // namespace physics_contact_test
