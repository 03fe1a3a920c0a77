#pragma once
#include <memory>
#include <optional>
#include <span>

#include "engine/physics/RaycastHit.h"
#include "toolkit/trajectory/LinePath.h"

namespace toolkit {

// A predicted flight: its points, and the obstacle that ended it (none when it ended
// at a limit). As with LinePath, a shared list is used as it is and a span is copied.
struct PredictedPath {
    LinePath path;
    std::optional<engine::RaycastHit> hitInfo;

    explicit PredictedPath(std::shared_ptr<LinePath::PointList> points);
    PredictedPath(std::shared_ptr<LinePath::PointList> points, const engine::RaycastHit& hit);
    explicit PredictedPath(std::span<const engine::Vector3> points);
    PredictedPath(std::span<const engine::Vector3> points, const engine::RaycastHit& hit);
    explicit PredictedPath(LinePath path);
    PredictedPath(LinePath path, const engine::RaycastHit& hit);

    bool WasHit() const { return hitInfo.has_value(); }
};

} // namespace toolkit
