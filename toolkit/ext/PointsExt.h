#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "toolkit/core/Line.h"

namespace toolkit {

// Functions on polylines given as lists of 3D points.
struct PointsExt {
    static float GetTotalLength(const std::vector<engine::Vector3>& points);  // 0 below two points
    static std::vector<Line> GetLines(const std::vector<engine::Vector3>& points);  // n - 1 lines
};

} // namespace toolkit
