#pragma once
// Part of PhysicsWorld: the contact calls after a step. Internal to the physics layer.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Every contact of the step is gathered before the first call: a call may change bodies
// and destroy anything, and is skipped when either collider, or the receiving component,
// is gone or being destroyed by then (see PhysicsWorld).
class PhysicsWorld::ContactDispatch {
public:
    explicit ContactDispatch(PhysicsWorld& world) : w_(world) {}

    // The pairs that began touching in this step, from Bullet's manifolds.
    void Gather();
    // OnCollisionEnter / OnTriggerEnter to each side of each gathered pair.
    void Dispatch();
    void Clear();

private:
    // A contact gathered before the calls; side 0 is the manifold's first object.
    struct PendingContact {
        Ref<Collider> collider[2];
        Ref<Rigidbody> body[2];
        bool trigger = false;
        Vector3 impulseOn0{0.f};
        float relativeVelocity = 0.f;
        std::vector<ContactPoint> points;  // seen from side 0
    };

    PhysicsWorld& w_;
    ContactTracker tracker_;
    std::vector<PendingContact> pending_;  // kept, with their points' storage, from step to step
    size_t pendingCount_ = 0;
    std::vector<Ref<Component>> receivers_;

    void Send(const PendingContact& pc, int side);
};

} // namespace engine
