/*
 * Names the local axis that a shake acts on.
 */
#pragma once
#include <cstdint>

namespace game {

enum class ShakeAxis : int32_t { AxisX = 0, AxisY = 1, AxisZ = 2 };

} // namespace game
