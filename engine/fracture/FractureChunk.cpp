/*
 * Passes a collision on an attached chunk to its fractured object, which weighs the impulse and
 * may break the chunk away.
 */
#include "engine/fracture/FractureChunk.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/fracture/FracturedObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

SKY_COMPONENT(FractureChunk, Component);

Rigidbody* FractureChunk::body() const { return gameObject().GetComponent<Rigidbody>(); }

void FractureChunk::OnCollisionEnter(const Collision& collision) {
    if (detached_) return;
    // source_ is set by FracturedObject::Rebuild; until then hits are ignored.
    if (FracturedObject* f = source_.get()) f->OnImpact(*this, collision);
}

} // namespace engine
