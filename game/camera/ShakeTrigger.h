#pragma once
#include <cstdint>

namespace game {

// The camera shake's two authored kinds.
enum class ShakeTrigger : int32_t { Bite = 0, Lose = 1 };

} // namespace game
