#pragma once
#include <cstdint>

namespace game {

// What a shake moves: a local position component or a local Euler angle.
enum class ShakeType : int32_t { Move = 0, Rotate = 1 };

} // namespace game
