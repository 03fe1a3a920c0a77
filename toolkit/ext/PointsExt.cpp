/*
 * Walks a polyline by pairs of neighbouring points, to sum its length or list its segments; the
 * last point is not joined to the first.
 */
#include "toolkit/ext/PointsExt.h"

namespace toolkit {

float PointsExt::GetTotalLength(const std::vector<engine::Vector3>& points) {
    float total = 0.f;
    for (size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
    return total;
}

std::vector<Line> PointsExt::GetLines(const std::vector<engine::Vector3>& points) {
    std::vector<Line> lines;
    for (size_t i = 1; i < points.size(); ++i) lines.emplace_back(points[i - 1], points[i]);
    return lines;
}

} // namespace toolkit
