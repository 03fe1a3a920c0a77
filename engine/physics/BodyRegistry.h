#pragma once
// Part of PhysicsWorld: the bodies, colliders and joints that take part. Internal to
// the physics layer.
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsWorld::BodyRegistry {
public:
    explicit BodyRegistry(PhysicsWorld& world) : w_(world) {}

    // Registration, from the components: each joins the simulation at the next sync
    // (TopologyBuilder) and leaves it at once.
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(CharacterJoint& j);
    void Unregister(CharacterJoint& j);
    // Takes every component out of the simulation for good.
    void Shutdown();

    // Bodies, parents before children (the write-back's order), and joints likewise;
    // SortBodies puts them in that order again once a depth changed.
    const std::vector<Rigidbody*>& bodies() const { return bodies_; }
    const std::vector<CharacterJoint*>& joints() const { return joints_; }
    void Reorder() { orderDirty_ = true; }
    bool orderDirty() const { return orderDirty_; }
    void SortBodies();

    // Static colliders and triggers: the colliders with a Bullet object of their own.
    const std::vector<Collider*>& standalone() const { return standalone_; }
    void List(Collider& c);
    void Unlist(Collider& c);

    // Ids of bodies and colliders are below this.
    int idLimit() const { return nextId_; }
    // Counts bodies joining and leaving (see Collider::bodyEpoch_).
    uint64_t bodyEpoch() const { return bodyEpoch_; }

private:
    PhysicsWorld& w_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> standalone_;
    std::vector<CharacterJoint*> joints_;
    int nextId_ = 1;
    uint64_t bodyEpoch_ = 1;
    bool orderDirty_ = false;
};

} // namespace engine
