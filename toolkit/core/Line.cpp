/*
 * Measures and shifts a segment; the copying shift reuses the in-place one.
 */
#include "toolkit/core/Line.h"

#include <algorithm>

namespace toolkit {

float Line::Length() const { return glm::distance(start_, end_); }

// From x 0 to x 8, a lerp of 0.25 gives x 2, and 1.5 gives the end.
engine::Vector3 Line::GetInterPoint(float lerp) const {
    return start_ + (end_ - start_) * std::clamp(lerp, 0.f, 1.f);
}

void Line::ApplyOffset(const engine::Vector3& offset) {
    start_ += offset;
    end_ += offset;
}

Line Line::GetOffseted(const engine::Vector3& offset) const {
    Line shifted(*this);
    shifted.ApplyOffset(offset);
    return shifted;
}

} // namespace toolkit
