#pragma once
#include <cstdint>

#include "toolkit/core/RangeF.h"

namespace toolkit {

// A pair of 32-bit integers; `start` need not be below `end`.
struct RangeI {
    RangeI() = default;
    RangeI(int32_t start_, int32_t end_) : start(start_), end(end_) {}

    template <class V>
    void Fields(V& v) {
        v("start", start);
        v("end", end);
    }

    // Measures
    int32_t Min() const { return start < end ? start : end; }
    int32_t Max() const { return start > end ? start : end; }
    int32_t Delta() const { return end - start; }
    int32_t Length() const;

    // Random draws
    int32_t RandomInc() const;  // start..end, both included
    int32_t RandomExc() const;  // [start, end)

    // As floats
    RangeF GetFloatRange() const;
    float Lerp(float val) const;
    float InvLerp(float val) const;
    RangeF Apply(float startC, float endC) const;
    RangeF MeasureOut(float coeff) const;

    bool operator==(const RangeI&) const = default;

    int32_t start = 0;
    int32_t end = 0;
};

} // namespace toolkit
