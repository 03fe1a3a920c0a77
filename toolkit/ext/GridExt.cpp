/*
 * Numbers grid cells and steps between them. Neither operation checks the grid's bounds, so
 * callers must do so.
 */
#include "toolkit/ext/GridExt.h"

#include "toolkit/ext/Handy.h"

namespace toolkit {

int32_t GridExt::GridNumber(const GridPosition& gridPos, int32_t maxColumns) {
    return Handy::GridNumber(gridPos, maxColumns);
}

GridPosition GridExt::MakeOffset(const GridPosition& gp, Direction dir, int32_t offset) {
    switch (dir) {
        // From row 5 an offset of 2 gives row 3; a negative offset moves down instead.
        case Direction::Up: return {gp.row - offset, gp.column};
        case Direction::Down: return {gp.row + offset, gp.column};
        case Direction::Left: return {gp.row, gp.column - offset};
        case Direction::Right: return {gp.row, gp.column + offset};
    }
    return gp;  // a value outside the enumeration, from data
}

} // namespace toolkit
