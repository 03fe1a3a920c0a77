#pragma once
#include <cstdint>

namespace game {

enum class GameState : int32_t {
    Inactive = 0,  // between levels: a level is being loaded or cleaned
    Playing = 1,
    Failed = 2,    // the fade-out after a failure runs
    Finished = 3,  // the fade-out after a finish runs
};

} // namespace game
