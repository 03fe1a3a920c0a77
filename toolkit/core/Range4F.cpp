/*
 * Blends two ranges into one, pairing their four ends in either of two ways.
 */
#include "toolkit/core/Range4F.h"

#include "toolkit/ext/Handy.h"

namespace toolkit {

RangeF Range4F::StraightLerp(float val) const {
    return {Handy::Lerp(startRange.start, startRange.end, val), Handy::Lerp(endRange.start, endRange.end, val)};
}

// Ranges (0, 10) and (20, 40) at 0.5 give (10, 25); StraightLerp gives (5, 30).
RangeF Range4F::CrossLerp(float val) const {
    return {Handy::Lerp(startRange.start, endRange.start, val), Handy::Lerp(startRange.end, endRange.end, val)};
}

} // namespace toolkit
