#pragma once
// Bullet's side of the simulation, for the engine's own physics code and for tests and
// benchmarks of the backend. Internal to the engine: game and toolkit code cannot include
// Bullet's headers, and reach the simulation only through PhysicsWorld and Physics.
#include <cstdint>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct PhysicsBackend {
    static btDiscreteDynamicsWorld& World(PhysicsWorld& w) { return *w.world_; }
    // The collider of `o` that was hit; `child` is the compound child index or -1.
    static Collider* ColliderOf(const btCollisionObject* o, int child) { return PhysicsWorld::ColliderOf(o, child); }
    // Whether a query against `mask` can hit anything of `o`.
    static bool MayHit(const btCollisionObject* o, uint32_t mask, bool triggers) {
        return PhysicsWorld::MayHit(o, mask, triggers);
    }
};

} // namespace engine
