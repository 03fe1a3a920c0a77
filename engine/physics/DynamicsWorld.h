#pragma once
// Bullet's world as the physics world runs it. Internal to the physics layer.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine::physics_internal {

// Bullet sweeps a fast continuous body twice a step: once before the solver, for a
// predictive contact, and again after it, to clamp the motion at the first hit. The
// clamp alone keeps fast bodies from passing through colliders, and the first sweep cost
// as much again (about 6% of the busiest level's work).
//
// The clamp's sweep is Bullet's, but its candidates come from a box query of the swept
// sphere rather than Bullet's ray walk of both trees with the sphere's motion added to
// the ray's width twice; each candidate's own bounds are checked before its time of
// impact is computed. The hits, and so the clamp, are the same.
//
// Most bodies of a busy level are the kinematic limbs of enemies that wait for their
// wave, asleep. Bullet's passes over bodies (kinematic velocities, gravity, the motion
// prediction, the clamp, sleep, forces) and its refresh of the bounds of what is awake
// go over them all each step and leave each exactly as it was. Here they visit only what
// may move: every dynamic body, in Bullet's own order (the clamp's sweeps see the bodies
// moved before them), the kinematic bodies not known to be asleep, and the few other
// objects that may be awake; bounds are refreshed in the order of Bullet's array of
// objects, as each refresh may add pairs at once. Bullet never wakes a kinematic body
// itself; the physics world tells of those it may have woken (Wake). Queries and
// contacts still see everything.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The non-static bodies that may move in a step: every dynamic one, and the
    // kinematic ones not known to be asleep.
    const std::vector<btRigidBody*>& dynamicBodies() const { return dynamic_; }
    const std::vector<btRigidBody*>& kinematicBodies() const { return kinematic_; }
    // The working room of LeavesTouching (TreeWalk.h), kept from one walk to the next.
    std::vector<const btDbvtNode*>& walkStack() { return walk_; }

    // A body in the world that may have been woken: looked at when the next step begins.
    void Wake(btRigidBody& b) { woken_.push_back(&b); }

    // Bullet's own, noting what joins and leaves.
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* o) override;
    int stepSimulation(btScalar dt, int maxSubSteps, btScalar fixedDt) override;

    // Bullet's passes, over what may move.
    void applyGravity() override;
    void clearForces() override;
    void synchronizeMotionStates() override;
    void updateAabbs() override;

protected:
    void saveKinematicState(btScalar dt) override;
    void predictUnconstraintMotion(btScalar dt) override;
    void updateActivationState(btScalar dt) override;
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
    void integrateTransforms(btScalar dt) override;

private:
    std::vector<btRigidBody*> dynamic_;
    std::vector<btRigidBody*> kinematic_;
    // Objects other than non-static bodies that are awake or may be woken (triggers that
    // ride on bodies); static colliders sleep.
    std::vector<btCollisionObject*> others_;
    std::vector<btRigidBody*> woken_;
    std::vector<uint64_t> marks_;  // by place in Bullet's array of objects
    bool bodiesStale_ = true;      // bodies joined or left since the lists were taken
    bool othersStale_ = true;
    std::vector<const btDbvtNode*> walk_;  // walkStack

    // False when `o` was marked already.
    bool Mark(const btCollisionObject& o);
    // The lists again from Bullet's own, after bodies joined or left.
    void ListBodies();
    void ListOthers();
    // Kinematic bodies woken since the last step join the list, once each.
    void TakeWoken();
    // Bullet's own step of sleep for one body.
    static void UpdateActivation(btRigidBody& body, btScalar dt);
    // The fraction of the step's motion at which the body's swept sphere first hits
    // something, or 1.
    btScalar FirstHit(btRigidBody& body, const btVector3& target);
};

} // namespace engine::physics_internal
