#pragma once
// What the parts of PhysicsWorld share. Internal to the physics layer.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <LinearMath/btQuaternion.h>

#include <cmath>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine::physics_internal {

inline constexpr int kBodyKind = 1;
inline constexpr int kColliderKind = 2;

// Fingerprint of the transforms from `o` up to (not including) `stop`: it changes when
// any of them is written or the chain is re-parented.
inline uint64_t ChainVersion(const SceneObject* o, const SceneObject* stop) {
    uint64_t h = 1469598103934665603ull;
    for (; o && o != stop; o = o->parent()) {
        h = (h ^ o->transform().version()) * 1099511628211ull;
        h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(o))) * 1099511628211ull;
    }
    return h;
}

// Whether the chain from `o` up to `stop` still has the fingerprint `version`. A world
// cache of `o` that is still the one seen when it last matched proves it without the
// walk; `revision` keeps that cache's name.
inline bool ChainUnchanged(const SceneObject* o, const SceneObject* stop, uint64_t version, uint64_t& revision) {
    const uint64_t now = o->transform().cacheRevision();
    if (now != 0 && now == revision) return true;
    if (ChainVersion(o, stop) != version) return false;
    revision = now;
    return true;
}

// Fingerprint of the objects from `o` up to the root: it changes when the chain is
// re-parented, not when it moves.
inline uint64_t Lineage(const SceneObject* o) {
    uint64_t h = 1469598103934665603ull;
    for (; o; o = o->parent()) h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(o))) * 1099511628211ull;
    return h;
}

inline int Depth(const SceneObject* o) {
    int d = 0;
    for (o = o->parent(); o; o = o->parent()) ++d;
    return d;
}

inline btEmptyShape& EmptyShape() {
    static btEmptyShape shape;
    return shape;
}

inline bool IsIdentity(const btQuaternion& q) { return std::abs(std::abs(q.w()) - 1.f) < 1e-6f; }

inline bool Live(const Object* o) { return o && o->IsAlive() && !o->IsDestroying(); }

} // namespace engine::physics_internal
