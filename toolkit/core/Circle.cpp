/*
 * Tests, picks and projects points for a circle by distance from its center.
 */
#include "toolkit/core/Circle.h"

#include "toolkit/ext/Handy.h"
#include "toolkit/ext/VectorExt.h"

namespace toolkit {

bool Circle::ContainsPoint(const engine::Vector2& point) const {
    return VectorExt::Distance(center, point) <= radius;
}

engine::Vector2 Circle::RandomPoint() const { return Handy::RandomCirclePoint(center, radius); }

engine::Vector2 Circle::FitInto(const engine::Vector2& point) const {
    if (ContainsPoint(point)) return point;
    // With center (0, 0) and radius 5, the point (6, 8) lands on (3, 4). For a radius of 0 or
    // more, the check above keeps the center itself from getting here, so the direction has a
    // length.
    return center + VectorExt::NewLength(point - center, radius);
}

} // namespace toolkit
