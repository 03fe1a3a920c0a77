/*
 * Addresses a grid cell as a value, with equality and addition by component, and a hash so it can
 * key unordered containers. Equality and hash both use exactly row and column; a new field must
 * enter both.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace toolkit {

// A cell of a grid; rows grow downwards.
struct GridPosition {
    GridPosition() = default;
    GridPosition(int32_t row_, int32_t column_) : row(row_), column(column_) {}

    template <class V>
    void Fields(V& v) {
        v("row", row);
        v("column", column);
    }

    static GridPosition Zero() { return {}; }

    bool operator==(const GridPosition&) const = default;

    int32_t row = 0;
    int32_t column = 0;
};

inline GridPosition operator+(const GridPosition& a, const GridPosition& b) {
    return {a.row + b.row, a.column + b.column};
}

} // namespace toolkit

template <>
struct std::hash<toolkit::GridPosition> {
    std::size_t operator()(const toolkit::GridPosition& p) const noexcept {
        // Going through uint32_t keeps a negative column from sign-extending over the row's half:
        // row 1, column -1 packs to 0x00000001FFFFFFFF.
        const uint64_t packed = (static_cast<uint64_t>(static_cast<uint32_t>(p.row)) << 32) |
                                static_cast<uint32_t>(p.column);
        return std::hash<uint64_t>{}(packed);
    }
};
