#pragma once
#include "toolkit/core/MonoValues.h"

namespace game {

// Marks an island's road; the island finds it in its hierarchy.
class IslandRoad : public toolkit::MonoValues {
public:
    void Clean() {}
};

} // namespace game
