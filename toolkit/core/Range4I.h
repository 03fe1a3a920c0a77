/*
 * Holds two integer ranges and blends them into a float range, so fractions survive: a straight
 * blend whose startRange is (0, 5) starts at 2.5 for val 0.5.
 */
#pragma once
#include "toolkit/core/RangeI.h"

namespace toolkit {

// Integer form of Range4F; interpolates in floats.
struct Range4I {
    Range4I() = default;
    Range4I(const RangeI& startRange_, const RangeI& endRange_) : startRange(startRange_), endRange(endRange_) {}

    template <class V>
    void Fields(V& v) {
        v("startRange", startRange);
        v("endRange", endRange);
    }

    RangeF StraightLerp(float val) const;
    RangeF CrossLerp(float val) const;

    bool operator==(const Range4I&) const = default;

    RangeI startRange;
    RangeI endRange;
};

} // namespace toolkit
