#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray, line or sphere cast hit. The collider is held weakly: a hit kept past
// the frame reads as empty once that collider is destroyed.
struct RaycastHit {
    Vector3 point{0.f};   // on the surface hit
    Vector3 normal{0.f};  // of that surface, facing the cast
    float distance = 0.f; // along the cast, from its origin to where it stopped
    Ref<Collider> collider;

    // The body the collider belongs to, if any.
    Rigidbody* rigidbody() const;
    // The body's transform when there is one, else the collider's; null without a hit.
    Transform* transform() const;
};

} // namespace engine
