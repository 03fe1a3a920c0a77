/*
 * Takes num's fraction of cap and applies it to range: range (0, 100), cap (10, 20), num 15 gives
 * 50.
 */
#include "toolkit/core/RangeCapF.h"

#include "toolkit/ext/Handy.h"

namespace toolkit {

float RangeCapF::GetRangeValue(float num) const {
    return Handy::Lerp(range.start, range.end, Handy::InverseLerp(cap.start, cap.end, num));
}

} // namespace toolkit
