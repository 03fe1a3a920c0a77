#pragma once
#include <array>
#include <optional>

#include "engine/core/Math.h"

namespace toolkit {

// Where a 2D line meets a circle.
struct Geometry {
    // The two points where the infinite line through p1 and p2 crosses the circle (equal
    // when it touches); two zero points when it misses or p1 and p2 coincide.
    static std::array<engine::Vector2, 2> IntersectionPoint(const engine::Vector2& p1, const engine::Vector2& p2,
                                                             const engine::Vector2& center, float radius);
    // The average of those two points. Always holds a value: (0, 0) for a miss.
    static std::optional<engine::Vector2> MiddlePoint(const engine::Vector2& p1, const engine::Vector2& p2,
                                                      const engine::Vector2& center, float radius);
};

} // namespace toolkit
