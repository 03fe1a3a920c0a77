/*
 * Each constructor hands its points to LinePath, which measures them, or takes over a ready
 * LinePath with the length it already holds; hitInfo stays empty unless a hit is passed in, and
 * WasHit tests just that.
 */
#include "toolkit/trajectory/PredictedPath.h"

namespace toolkit {

PredictedPath::PredictedPath(std::shared_ptr<LinePath::PointList> points) : path(std::move(points)) {}

PredictedPath::PredictedPath(std::shared_ptr<LinePath::PointList> points, const engine::RaycastHit& hit)
    : path(std::move(points)), hitInfo(hit) {}

PredictedPath::PredictedPath(std::span<const engine::Vector3> points) : path(points) {}

PredictedPath::PredictedPath(std::span<const engine::Vector3> points, const engine::RaycastHit& hit)
    : path(points), hitInfo(hit) {}

PredictedPath::PredictedPath(LinePath path_) : path(std::move(path_)) {}

PredictedPath::PredictedPath(LinePath path_, const engine::RaycastHit& hit) : path(std::move(path_)), hitInfo(hit) {}

} // namespace toolkit
