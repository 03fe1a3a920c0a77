#pragma once
#include "toolkit/core/Enums.h"

namespace toolkit {

struct DirectionExt {
    static bool IsHorizontal(Direction dir) { return dir == Direction::Left || dir == Direction::Right; }
    // Everything that is not horizontal, including values outside the enumeration.
    static bool IsVertical(Direction dir) { return !IsHorizontal(dir); }
};

} // namespace toolkit
