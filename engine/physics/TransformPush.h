#pragma once
// Part of PhysicsWorld: the push before a step, which brings into Bullet what game code
// did to the transforms since the last one. Internal to the physics layer.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace physics_internal {
class DynamicsWorld;
}

// A body asleep that nothing touched keeps its pose, activity, layers and shape: the
// push visits only the bodies awake after the last step (TransformWriteBack) and those
// whose objects told of a change (SceneObjectWatcher) or that game code woke, moved or
// set going since (MarkChanged).
class PhysicsWorld::TransformPush {
public:
    explicit TransformPush(PhysicsWorld& world) : w_(world) {}

    // Lists the body to be visited by the next push.
    void MarkChanged(Rigidbody& rb);
    void Forget(Rigidbody& rb);
    void Clear();

    // The push: kinematic bodies travel to their transforms within the step, dynamic
    // bodies and static colliders are placed there; layer changes take effect. A body
    // that must be rebuilt first marks the topology and keeps its pending moves.
    void Push();
    // After the rebuild those moves are made; the rest are dropped.
    void ApplyDeferredMoves();
    void DropDeferredMoves() { deferredMoves_.clear(); }
    // Tells Bullet of every kinematic body the push may have woken.
    void WakeKinematic(physics_internal::DynamicsWorld& dynamics) const;

    // The bodies this step's push visited, and those listed since for the next.
    const std::vector<Rigidbody*>& visited() const { return visit_; }
    const std::vector<Rigidbody*>& changed() const { return changed_; }
    // Velocity at the start of this step (for contacts).
    Vector3 PreStepVelocity(const Rigidbody& rb) const;

private:
    PhysicsWorld& w_;
    std::vector<Rigidbody*> changed_;
    std::vector<Rigidbody*> visit_;
    std::vector<Rigidbody*> deferredMoves_;

    // False when the body must be rebuilt first.
    bool PushBody(Rigidbody& rb);
    void ApplyPendingMoves(Rigidbody& rb);
    void PushStandalone(Collider& c);
    // Lets the push pass the collider by until its object tells of a change.
    void Quieten(Collider& c);
};

} // namespace engine
