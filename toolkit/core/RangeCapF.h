#pragma once
#include "toolkit/core/RangeF.h"

namespace toolkit {

// Maps an input range (`cap`) onto an output range (`range`), clamped at both ends.
struct RangeCapF {
    RangeCapF() = default;
    RangeCapF(const RangeF& range_, const RangeF& cap_) : range(range_), cap(cap_) {}

    template <class V>
    void Fields(V& v) {
        v("range", range);
        v("cap", cap);
    }

    float GetRangeValue(float num) const;

    bool operator==(const RangeCapF&) const = default;

    RangeF range;
    RangeF cap;
};

} // namespace toolkit
