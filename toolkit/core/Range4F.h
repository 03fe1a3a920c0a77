#pragma once
#include "toolkit/core/RangeF.h"

namespace toolkit {

// Two ranges interpolated together: straight (each range by itself) or crossed
// (the two starts, then the two ends).
struct Range4F {
    Range4F() = default;
    Range4F(const RangeF& startRange_, const RangeF& endRange_) : startRange(startRange_), endRange(endRange_) {}

    template <class V>
    void Fields(V& v) {
        v("startRange", startRange);
        v("endRange", endRange);
    }

    RangeF StraightLerp(float val) const;
    RangeF CrossLerp(float val) const;

    bool operator==(const Range4F&) const = default;

    RangeF startRange;
    RangeF endRange;
};

} // namespace toolkit
