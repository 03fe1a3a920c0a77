#pragma once
#include "engine/core/Math.h"

namespace engine {

// One finger (or the mouse, finger 0) going down, moving or lifting; screen pixels,
// origin at the bottom left.
struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Move;
    int finger = 0;
    Vector2 position{0.f};
};

} // namespace engine
