/*
 * Puts the line p1 + d * t into the circle's equation and solves the resulting quadratic for t.
 */
#include "toolkit/trajectory/Geometry.h"

#include <cmath>
#include <limits>

namespace toolkit {

std::array<engine::Vector2, 2> Geometry::IntersectionPoint(const engine::Vector2& p1, const engine::Vector2& p2,
                                                           const engine::Vector2& center, float radius) {
    const engine::Vector2 zero(0.f);
    const engine::Vector2 d = p2 - p1;
    const float a = glm::dot(d, d);
    // Coinciding points make a zero, and the roots below divide by it.
    if (std::fabs(a) < std::numeric_limits<float>::denorm_min()) return {zero, zero};
    const float b = 2.f * glm::dot(d, p1 - center);
    const float c = glm::dot(p1, p1) + glm::dot(center, center) - 2.f * glm::dot(p1, center) - radius * radius;
    const float disc = b * b - 4.f * a * c;
    if (disc < 0.f) return {zero, zero};
    const float root = std::sqrt(disc);
    // t is not held to 0..1, so a crossing may lie outside p1..p2. From (-2, 0) to (2, 0) through
    // a unit circle at the origin, a = 16, b = -16, c = 3 and root = 8, so t is 0.75, then 0.25: x
    // = 1, then x = -1.
    return {p1 + d * ((-b + root) / (2.f * a)), p1 + d * ((-b - root) / (2.f * a))};
}

std::optional<engine::Vector2> Geometry::MiddlePoint(const engine::Vector2& p1, const engine::Vector2& p2,
                                                     const engine::Vector2& center, float radius) {
    const auto points = IntersectionPoint(p1, p2, center, radius);
    return (points[0] + points[1]) * 0.5f;
}

} // namespace toolkit
