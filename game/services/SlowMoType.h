/*
 * Selects the aim parameters SlowMotion applies; None gives normal speed.
 */
#pragma once
#include <cstdint>

namespace game {

enum class SlowMoType : int32_t { None = 0, InAim = 1, OutAim = 2 };

} // namespace game
