/*
 * Keeps a segment as its two end points and works out length, midpoint and in-between points on
 * each call, so moving an end leaves nothing to refresh.
 */
#pragma once
#include "engine/core/Math.h"

namespace toolkit {

// A 3D segment.
class Line {
public:
    Line() = default;
    Line(const engine::Vector3& start, const engine::Vector3& end) : start_(start), end_(end) {}
    Line(const Line&) = default;
    Line& operator=(const Line&) = default;

    // The members go to v as non-const lvalues, so a visitor may write them as well as read them.
    template <class V>
    void Fields(V& v) {
        v("Start", start_);
        v("End", end_);
    }

    // Ends
    const engine::Vector3& Start() const { return start_; }
    void SetStart(const engine::Vector3& v) { start_ = v; }
    const engine::Vector3& End() const { return end_; }
    void SetEnd(const engine::Vector3& v) { end_ = v; }

    // Measures
    float Length() const;
    engine::Vector3 Middle() const { return (start_ + end_) * 0.5f; }
    engine::Vector3 GetInterPoint(float lerp) const;  // lerp clamped to [0, 1]

    // Shifting
    void ApplyOffset(const engine::Vector3& offset);
    Line GetOffseted(const engine::Vector3& offset) const;

    // Compares floats exactly and respects direction: a segment with its ends swapped is not
    // equal.
    bool operator==(const Line&) const = default;

private:
    engine::Vector3 start_{0.f};
    engine::Vector3 end_{0.f};
};

} // namespace toolkit
