#pragma once
// Part of PhysicsWorld: the write-back after a step, which gives the transforms the
// poses Bullet moved their bodies to. Internal to the physics layer.
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

class btRigidBody;

namespace engine {

class PhysicsWorld::TransformWriteBack {
public:
    explicit TransformWriteBack(PhysicsWorld& world) : w_(world) {}

    // The bodies joined, left or changed their order: ranked again at the next write-back.
    void Rerank() { rankDirty_ = true; }
    void Forget(Rigidbody& rb);
    void Clear();

    void WriteBack();
    // The bodies awake after the last write-back, for the next push.
    const std::vector<Rigidbody*>& awake() const { return awake_; }

private:
    PhysicsWorld& w_;
    std::vector<Rigidbody*> awake_;
    // The write-back's order: each body's place in the registry's bodies, by body id;
    // `step` marks a body already taken in this step.
    struct Order {
        uint32_t rank = 0;
        long step = -1;
    };
    std::vector<Order> order_;
    bool rankDirty_ = true;  // the bodies changed since RankBodies
    std::vector<Rigidbody*> slots_;  // by rank: the bodies the write-back visits
    std::vector<uint64_t> taken_;    // by rank, 64 to a word: which slots are taken

    void RankBodies();
    void WriteBack(Rigidbody& rb);
    void RefreshBounds(btRigidBody& b);
};

} // namespace engine
