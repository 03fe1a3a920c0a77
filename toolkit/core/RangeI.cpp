/*
 * Supplies random draws and float conversions for an integer pair; Lerp, Apply and MeasureOut
 * convert first and follow RangeF's rules.
 */
#include "toolkit/core/RangeI.h"

#include <climits>
#include <cstdlib>

#include "engine/core/Random.h"
#include "toolkit/ext/Handy.h"

namespace toolkit {

int32_t RangeI::Length() const { return std::abs(end - start); }

int32_t RangeI::RandomInc() const {
    // end + 1 would overflow at the top of the integer range; shift the draw down instead.
    if (end == INT32_MAX && start > INT32_MIN) return engine::Random::Range(start - 1, end) + 1;
    // The integer draw excludes its upper bound, so (1, 6) is drawn as Range(1, 7).
    return engine::Random::Range(start, end + 1);
}

int32_t RangeI::RandomExc() const { return engine::Random::Range(start, end); }

// A float cannot hold every integer beyond 16777216, so larger ends may be rounded.
RangeF RangeI::GetFloatRange() const { return {static_cast<float>(start), static_cast<float>(end)}; }
float RangeI::Lerp(float val) const { return GetFloatRange().Lerp(val); }
float RangeI::InvLerp(float val) const { return Handy::InverseLerp(*this, val); }
RangeF RangeI::Apply(float startC, float endC) const { return GetFloatRange().Apply(startC, endC); }
RangeF RangeI::MeasureOut(float coeff) const { return GetFloatRange().MeasureOut(coeff); }

} // namespace toolkit
