// The engine's cone-twist joint builds its solver rows once per step instead of twice;
// everything it hands the solver must be what Bullet's own joint would. Two bare Bullet
// worlds, one with each joint, must stay equal bit for bit.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/ConeTwistJoint.h"

namespace {

struct Limits {
    const char* name;
    float swing1, swing2, twist;  // radians; a span below Bullet's fix threshold pins that swing
};

// A chain of three boxes hanging from a fixed point, set spinning so every joint reaches
// its limits.
struct Chain {
    // Declaration order matters: the dispatcher points at config, the world at the four members
    // above it, and the bodies at shape and their motion states. Members die in reverse order, so
    // joints go before bodies, and bodies before states.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape shape{btVector3(0.1f, 0.5f, 0.1f)};
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btConeTwistConstraint>> joints;
    // These only ever turn true, gathering over all steps whether a limit was active, so the test
    // can tell that the limit code was exercised.
    bool sawSwingLimit = false, sawTwistLimit = false;

    Chain(bool engineJoint, const Limits& limits, bool softAngularLimit) {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        btVector3 inertia;
        shape.calculateLocalInertia(1.f, inertia);
        for (int i = 0; i < 3; ++i) {
            // The boxes are 1 tall with centres at -0.5, -1.5 and -2.5, so each one's top meets
            // the bottom of the one above.
            const btTransform at(btQuaternion::getIdentity(), btVector3(0.f, -0.5f - static_cast<float>(i), 0.f));
            states.push_back(std::make_unique<btDefaultMotionState>(at));
            bodies.push_back(std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(1.f, states.back().get(), &shape, inertia)));
            btRigidBody& body = *bodies.back();
            // A sleeping body would stop moving, and the remaining steps would then compare
            // nothing.
            body.setActivationState(DISABLE_DEACTIVATION);
            // Each body gets a different spin, (3, 5, -2) for the first and (5, 5, -6) for the
            // last, so neighbours turn against each other and strain the joints.
            body.setAngularVelocity(btVector3(3.f + static_cast<float>(i), 5.f, -2.f * static_cast<float>(i + 1)));
            body.setLinearVelocity(btVector3(1.5f, 0.f, -1.f));
            world.addRigidBody(&body);
            // Joint frames turned so the twist axis (x) runs along the chain.
            const btTransform frameOnBody(btQuaternion(btVector3(0.f, 0.f, 1.f), SIMD_HALF_PI), btVector3(0.f, 0.5f, 0.f));
            // The first box hangs from Bullet's shared static body at the origin. For the second,
            // its own pivot at -1.5 + 0.5 and the parent's at -0.5 - 0.5 are both at -1, so no
            // joint starts out stretched.
            btRigidBody& parent = i == 0 ? btTypedConstraint::getFixedBody() : *bodies[static_cast<size_t>(i) - 1];
            const btTransform frameOnParent(btQuaternion(btVector3(0.f, 0.f, 1.f), SIMD_HALF_PI),
                                            i == 0 ? btVector3(0.f, 0.f, 0.f) : btVector3(0.f, -0.5f, 0.f));
            if (engineJoint)
                joints.push_back(std::make_unique<engine::physics_internal::ConeTwistJoint>(body, parent, frameOnBody, frameOnParent));
            else
                joints.push_back(std::make_unique<btConeTwistConstraint>(body, parent, frameOnBody, frameOnParent));
            joints.back()->setLimit(limits.swing1, limits.swing2, limits.twist);
            // Axes 0 to 2 select the linear part of the joint, so axis 3 sets the softness of the
            // angular part.
            if (softAngularLimit) joints.back()->setParam(BT_CONSTRAINT_CFM, 0.05f, 3);
            // True turns off collisions between the two linked boxes, whose touching ends would
            // otherwise add contacts to the solver.
            world.addConstraint(joints.back().get(), true);
        }
    }
    // The world holds plain pointers and outlives both vectors, so everything must be taken out
    // before the vectors free it.
    ~Chain() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void Step(float dt) {
        // Zero substeps makes Bullet advance by exactly dt in one step, without saving up or
        // interpolating time.
        world.stepSimulation(dt, 0, dt);
        for (auto& j : joints) {
            sawSwingLimit |= j->getSolveSwingLimit() != 0;
            sawTwistLimit |= j->getSolveTwistLimit() != 0;
        }
    }
};

// Compares only x, y and z, since the fourth scalar is padding. Unlike ==, comparing bytes also
// tells 0 from -0.
bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, 3 * sizeof(btScalar)) == 0; }

TEST(ConeTwistJointTest, MovesExactlyAsBulletsOwnJoint) {
    const Limits table[] = {
        {"cone", 0.8f, 0.5f, 0.4f},
        {"pinned swing, free twist", 0.f, 0.f, 0.6f},
        {"hinge about y", 0.f, 0.7f, 0.3f},
        {"hinge about z", 0.7f, 0.f, 0.3f},
        {"no twist", 0.5f, 0.5f, 0.f},
    };
    for (const Limits& limits : table) {
        for (const bool soft : {false, true}) {
            SCOPED_TRACE(std::string(limits.name) + (soft ? ", soft angular limit" : ""));
            Chain bullet(false, limits, soft), ours(true, limits, soft);
            // A change of step rate midway: rows built for one rate must not serve another.
            for (int step = 0; step < 240; ++step) {
                const float dt = step >= 100 && step < 140 ? 0.01f : 0.02f;
                bullet.Step(dt);
                ours.Step(dt);
                for (size_t i = 0; i < bullet.bodies.size(); ++i) {
                    // The first difference ends the whole test, because every later step would
                    // start from states that already differ.
                    const btRigidBody& a = *bullet.bodies[i];
                    const btRigidBody& b = *ours.bodies[i];
                    ASSERT_TRUE(SameBits(a.getWorldTransform().getOrigin(), b.getWorldTransform().getOrigin()))
                        << "body " << i << " at step " << step;
                    ASSERT_TRUE(SameBits(a.getAngularVelocity(), b.getAngularVelocity())) << "body " << i << " at step " << step;
                    for (int r = 0; r < 3; ++r)
                        ASSERT_TRUE(SameBits(a.getWorldTransform().getBasis()[r], b.getWorldTransform().getBasis()[r]))
                            << "body " << i << " at step " << step;
                }
            }
            // Equal motion proves little if no limit was ever reached. The twist check is waived
            // for the row whose twist span is 0.
            EXPECT_TRUE(bullet.sawSwingLimit);
            EXPECT_TRUE(bullet.sawTwistLimit || limits.twist == 0.f);
        }
    }
}

} // namespace
