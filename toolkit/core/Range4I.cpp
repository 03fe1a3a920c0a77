/*
 * Converts both ranges to floats and leaves the blending to Range4F, so the pairing rules stay in
 * one place.
 */
#include "toolkit/core/Range4I.h"

#include "toolkit/core/Range4F.h"

namespace toolkit {

RangeF Range4I::StraightLerp(float val) const {
    return Range4F(startRange.GetFloatRange(), endRange.GetFloatRange()).StraightLerp(val);
}

RangeF Range4I::CrossLerp(float val) const {
    return Range4F(startRange.GetFloatRange(), endRange.GetFloatRange()).CrossLerp(val);
}

} // namespace toolkit
