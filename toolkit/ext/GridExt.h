#pragma once
#include <cstdint>

#include "toolkit/core/Enums.h"
#include "toolkit/core/GridPosition.h"

namespace toolkit {

struct GridExt {
    static int32_t GridNumber(const GridPosition& gridPos, int32_t maxColumns);  // row-major
    // One step (or `offset` steps) in a direction; rows grow downwards.
    static GridPosition MakeOffset(const GridPosition& gp, Direction dir, int32_t offset = 1);
};

} // namespace toolkit
