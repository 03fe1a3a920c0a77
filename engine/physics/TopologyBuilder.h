#pragma once
// Part of PhysicsWorld: what changed since the last step, and the Bullet objects built
// for it. Internal to the physics layer.
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// A body's shape is its colliders' (one compound when there are several, about their
// weighted middle); a collider with no body, or a trigger, is an object of its own; a
// joint is a cone-twist constraint between its bodies' centres.
class PhysicsWorld::TopologyBuilder {
public:
    explicit TopologyBuilder(PhysicsWorld& world) : w_(world) {}

    // Marks what is to be built again at the next sync.
    void MarkDirty(Rigidbody& rb);
    void MarkDirty(Collider& c);
    void MarkDirty(CharacterJoint& j);
    bool dirty() const { return dirty_; }
    // Forgets what leaves the simulation.
    void Forget(Rigidbody& rb);
    void Forget(Collider& c);
    void Forget(CharacterJoint& j);
    // Drops everything marked, for good (at shutdown).
    void Clear();

    // Builds what was marked, until nothing is (a build may mark more), then puts the
    // bodies back in order and regroups the jointed ones when that is due.
    void Sync();

    // Takes the collider out of Bullet and off its body.
    void Detach(Collider& c);
    // Takes the body out and puts it back, so the broadphase sees its new flags.
    void Readd(Rigidbody& rb);
    // Whether the standalone collider would now belong to another body (or to none).
    bool AttachmentChanged(Collider& c);

    // Membership of Bullet's world
    void AddToWorld(Rigidbody& rb);
    void RemoveFromWorld(Rigidbody& rb);
    void AddToWorld(Collider& c);
    void RemoveFromWorld(Collider& c);
    void AddToWorld(CharacterJoint& j);
    void RemoveFromWorld(CharacterJoint& j);

private:
    PhysicsWorld& w_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<CharacterJoint*> dirtyJoints_;
    bool dirty_ = false;

    void Resolve(Collider& c);
    void Rebuild(Rigidbody& rb);
    void RebuildStandalone(Collider& c);
    void Rebuild(CharacterJoint& j);
    bool EnsureShape(Collider& c, const Vector3& scale);
    // Watches the objects of the body's colliders that lie below its own.
    void WatchColliders(Rigidbody& rb);
};

} // namespace engine
