/*
 * Measures, interpolates, shifts and compares ranges whose ends may come in either order.
 * Containment and distance give the same answer when the ends are swapped, while interpolation and
 * shifting keep the direction from start to end.
 */
#include "toolkit/core/RangeF.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "toolkit/ext/Handy.h"
#include "toolkit/ext/ValueExt.h"

namespace toolkit {

float RangeF::Min() const { return std::min(start, end); }
float RangeF::Max() const { return std::max(start, end); }
float RangeF::Length() const { return std::fabs(end - start); }

float RangeF::Random() const { return engine::Random::Range(start, end); }
float RangeF::Lerp(float val) const { return Handy::Lerp(start, end, val); }
float RangeF::LerpUnclamped(float val) const { return Handy::LerpUnclamped(start, end, val); }
float RangeF::InvLerp(float val) const { return Handy::InverseLerp(start, end, val); }
float RangeF::InvLerpUnclamped(float val) const { return Handy::InverseLerpUnclamped(start, end, val); }

RangeF RangeF::Apply(float startC, float endC) const { return {start * startC, end * endC}; }
// Keeps start and scales the signed length: (2, 6) with 0.5 gives (2, 4).
RangeF RangeF::MeasureOut(float coeff) const { return {start, start + (end - start) * coeff}; }

void RangeF::SetRelativeStart(float s) {
    // end must be computed while start still holds its old value, or the length is lost. (2, 5)
    // moved to 10 becomes (10, 13).
    end = end - start + s;
    start = s;
}

void RangeF::SetRelativeEnd(float e) {
    // Delta() needs the old end, so start is set first.
    start = e - Delta();
    end = e;
}

RangeI RangeF::FloorToInt() const { return {ValueExt::FloorInt(start), ValueExt::FloorInt(end)}; }
RangeI RangeF::CeilToInt() const { return {ValueExt::CeilInt(start), ValueExt::CeilInt(end)}; }
RangeI RangeF::RoundToInt() const { return {ValueExt::RoundInt(start), ValueExt::RoundInt(end)}; }

bool RangeF::Contains(float val) const { return Min() <= val && val <= Max(); }
bool RangeF::Contains(const RangeF& range) const { return Contains(range.start) && Contains(range.end); }
bool RangeF::PointIntersection(const RangeF& range) const { return Contains(range.start) || Contains(range.end); }
// Asked both ways because a range that encloses this one has neither end inside it: (3, 4) against
// (0, 10) is found only by the second test.
bool RangeF::Intersects(const RangeF& range) const {
    return PointIntersection(range) || range.PointIntersection(*this);
}

float RangeF::Closest(float val) const {
    if (Contains(val)) return val;
    // val is known to be outside here, so the mean is enough to tell which side it lies on.
    return val < Mean() ? Min() : Max();
}

float RangeF::Distance(float val) const {
    if (Contains(val)) return 0.f;
    return std::min(std::fabs(val - start), std::fabs(val - end));
}

float RangeF::Distance(const RangeF& range) const {
    if (Intersects(range)) return 0.f;
    // Without overlap the gap runs between an end of each range: (0, 2) and (5, 9) give 3.
    return std::min(Distance(range.start), Distance(range.end));
}

RangeF operator+(const RangeF& r, float n) { return {r.start + n, r.end + n}; }
RangeF operator+(float n, const RangeF& r) { return r + n; }
// A negative factor reverses the order of the ends: (1, 3) times -1 is (-1, -3).
RangeF operator*(const RangeF& r, float n) { return {r.start * n, r.end * n}; }
RangeF operator*(float n, const RangeF& r) { return r * n; }

} // namespace toolkit
