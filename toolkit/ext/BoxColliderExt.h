#pragma once
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"

namespace toolkit {

struct BoxColliderExt {
    // Fits the box to a world box: center = the world center minus the object's world
    // position, size = the world size. Ignores the object's rotation and scale, so it
    // fits only an unrotated object of unit scale.
    static void SetBounds(engine::BoxCollider* box, const engine::Bounds& bounds);
};

} // namespace toolkit
