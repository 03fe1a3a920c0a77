#pragma once
#include "game/camera/ShakeAxis.h"
#include "game/camera/ShakeType.h"

namespace game {

// Which value a shake moves: the type and the axis.
struct ShakeMovement {
    ShakeType type = ShakeType::Move;
    ShakeAxis axis = ShakeAxis::AxisX;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("axis", axis);
    }

    bool operator==(const ShakeMovement&) const = default;
};

} // namespace game
