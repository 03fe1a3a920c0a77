/*
 * Moves and resizes a box collider to cover a given box; null does nothing.
 */
#include "toolkit/ext/BoxColliderExt.h"

namespace toolkit {

void BoxColliderExt::SetBounds(engine::BoxCollider* box, const engine::Bounds& bounds) {
    if (!box) return;
    box->SetCenter(bounds.center - box->transform().position());
    box->SetSize(bounds.size);
}

} // namespace toolkit
