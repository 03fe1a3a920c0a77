#pragma once
#include <cstdint>

namespace toolkit {

// Size of a grid. Note the constructor takes the width (columns) first.
struct GridSize {
    GridSize() = default;
    GridSize(int32_t w, int32_t h) : rows(h), columns(w) {}

    template <class V>
    void Fields(V& v) {
        v("rows", rows);
        v("columns", columns);
    }

    static GridSize Zero() { return {}; }

    int32_t width() const { return columns; }
    int32_t height() const { return rows; }
    int32_t Area() const { return rows * columns; }

    bool operator==(const GridSize&) const = default;

    int32_t rows = 0;
    int32_t columns = 0;
};

inline GridSize operator+(const GridSize& a, const GridSize& b) {
    return {a.columns + b.columns, a.rows + b.rows};
}

} // namespace toolkit
