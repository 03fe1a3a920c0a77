#pragma once
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "toolkit/core/Line.h"

namespace toolkit {

// A polyline with its total length, cut to a length or divided into equal pieces.
class LinePath {
public:
    using PointList = std::vector<engine::Vector3>;

    // Creation. A shared list is kept as it is, so its owner and the path see the same
    // points; a span is copied into a list of the path's own. Both compute Length.
    LinePath();
    explicit LinePath(std::shared_ptr<PointList> points);
    explicit LinePath(std::span<const engine::Vector3> points);

    // Points and measures. Length is not kept up to date when the points are edited in
    // place: call UpdatePath() afterwards.
    const std::shared_ptr<PointList>& Points() const { return points_; }
    float Length() const { return length_; }
    bool Lineable() const { return points_->size() > 1; }
    std::vector<Line> Lines() const;  // made afresh on each call
    void UpdatePath();

    // Cutting. On a path without points, MeasureOutPath gives an empty path and
    // MeasureOutPoint the origin.
    LinePath MeasureOutPath(float length) const;  // shares this path's list when length >= Length
    engine::Vector3 MeasureOutPoint(float length) const;
    std::vector<engine::Vector3> MeasureEqualSegments(int number, bool excludeLimits) const;

private:
    std::shared_ptr<PointList> points_;
    float length_ = 0.f;
};

} // namespace toolkit
