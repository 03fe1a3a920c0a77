#pragma once
// Part of PhysicsWorld: which pairs of collision objects meet. Internal to the physics
// layer.
#include <cstdint>
#include <memory>

#include "engine/physics/PhysicsWorld.h"

struct btBroadphasePair;
class btCollisionDispatcher;

namespace engine {

// The layer collision matrix, plus what never touches: two static or kinematic bodies,
// two triggers, a body and its own trigger, a trigger and the bodies and colliders of
// its own object and the objects below it, and two limbs of one ragdoll (see
// PhysicsWorld). Bullet calls these from its broadphase and narrow phase.
struct PhysicsWorld::PairRules {
    // What the pair filter needs to know of a collision object.
    struct Side {
        uint32_t layers = 0;
        const Rigidbody* body = nullptr;
        const SceneObject* object = nullptr;  // the body's, or the standalone collider's
        bool trigger = false;
        bool dynamic = false;
    };

    // The broadphase's filter, which asks PairAllowed.
    static std::unique_ptr<btOverlapFilterCallback> MakeFilter();
    static Side SideOf(const btCollisionObject* o);
    static bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b);
    static bool OneRagdoll(const Side& a, const Side& b);
    // Children of compounds carry their own layers.
    static bool ShapesCollide(const btCollisionShape* a, const btCollisionShape* b);
    // Bullet's narrow phase, skipped for a known pair of objects that are both placed by
    // game code (static colliders, triggers, kinematic bodies) and neither of which moved
    // in this step: their contact state cannot have changed.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

private:
    struct LayerFilter;
    static bool PlacedAndResting(const btCollisionObject* o);
    static int JointGroupOf(const btCollisionObject* o);
    static PhysicsWorld* WorldOf(const btCollisionObject* o);
    // Counts the pair in the world's statistics, by "shape/shape layer/layer".
    static void CountPair(PhysicsWorld& w, const btCollisionObject* a, const btCollisionObject* b);
};

} // namespace engine
