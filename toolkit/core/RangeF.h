#pragma once

namespace toolkit {

struct RangeI;

// A pair of floats; `start` need not be below `end` (ordered operations use Min/Max).
struct RangeF {
    RangeF() = default;
    RangeF(float start_, float end_) : start(start_), end(end_) {}

    template <class V>
    void Fields(V& v) {
        v("start", start);
        v("end", end);
    }

    // Measures
    float Min() const;
    float Max() const;
    float Sum() const { return start + end; }
    float Mean() const { return (start + end) * 0.5f; }
    float Delta() const { return end - start; }
    float Length() const;

    // Interpolation and random draws
    float Random() const;  // closed interval
    float Lerp(float val) const;
    float LerpUnclamped(float val) const;
    float InvLerp(float val) const;
    float InvLerpUnclamped(float val) const;

    // Derived ranges
    RangeF Apply(float startC, float endC) const;
    RangeF MeasureOut(float coeff) const;
    void SetRelativeStart(float s);
    void SetRelativeEnd(float e);
    RangeI FloorToInt() const;
    RangeI CeilToInt() const;
    RangeI RoundToInt() const;  // a half goes to the even neighbour

    // Containment and distance (ends included)
    bool Contains(float val) const;
    bool Contains(const RangeF& range) const;
    bool PointIntersection(const RangeF& range) const;
    bool Intersects(const RangeF& range) const;
    float Closest(float val) const;
    float Distance(float val) const;
    float Distance(const RangeF& range) const;

    bool operator==(const RangeF&) const = default;

    float start = 0.f;
    float end = 0.f;
};

// Integers convert to float, so these serve both number kinds.
RangeF operator+(const RangeF& r, float n);
RangeF operator+(float n, const RangeF& r);
RangeF operator*(const RangeF& r, float n);
RangeF operator*(float n, const RangeF& r);

} // namespace toolkit

// RangeF and RangeI convert into each other; each header makes both complete.
#include "toolkit/core/RangeI.h"
