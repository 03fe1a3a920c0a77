#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

// One point of a contact, seen from the receiving collider: `normal` points from the
// other collider towards this one.
struct ContactPoint {
    Vector3 point{0.f};
    Vector3 normal{0.f};
    float separation = 0.f;  // negative while the two shapes overlap
};

// What OnCollisionEnter receives. The pointers name the other side of the contact and
// are valid for the duration of the call; keep a Ref to hold on to them.
struct Collision {
    Collider* collider = nullptr;       // the other collider
    Rigidbody* rigidbody = nullptr;     // the body it is attached to; null for a static collider
    SceneObject* gameObject = nullptr;  // the other collider's object
    Vector3 impulse{0.f};               // total impulse of the contact's first step, on the receiver
    float relativeVelocity = 0.f;       // speed of the two bodies relative to each other before the contact
    std::vector<ContactPoint> contacts;
};

} // namespace engine
