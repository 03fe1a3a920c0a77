/*
 * Both lookups start from the weak collider reference on each call, so a hit whose collider is
 * gone gives null, not a stale pointer.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (Rigidbody* rb = rigidbody()) return &rb->transform();
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

} // namespace engine
