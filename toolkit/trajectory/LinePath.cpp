/*
 * Measures a polyline and walks along its segments to cut it or mark it off. The length is cached
 * by UpdatePath, and both the cutting and the dividing rely on it, so it must match the points
 * before either is called. MeasureOutPoint is the last point of the path that MeasureOutPath cuts.
 */
#include "toolkit/trajectory/LinePath.h"

#include "toolkit/ext/PointsExt.h"
#include "toolkit/ext/VectorExt.h"

namespace toolkit {

namespace {
engine::Vector3 MoveTowards(const engine::Vector3& from, const engine::Vector3& to, float step) {
    const engine::Vector3 d = to - from;
    const float dist = glm::length(d);
    // Returning the target itself avoids overshooting it and dividing by a zero distance.
    if (dist <= step || dist == 0.f) return to;
    return from + d / dist * step;
}
} // namespace

LinePath::LinePath() : points_(std::make_shared<PointList>()) {}

// A null list is replaced by an empty one, because the other methods dereference points_
// unchecked.
LinePath::LinePath(std::shared_ptr<PointList> points)
    : points_(points ? std::move(points) : std::make_shared<PointList>()) {
    UpdatePath();
}

LinePath::LinePath(std::span<const engine::Vector3> points)
    : points_(std::make_shared<PointList>(points.begin(), points.end())) {
    UpdatePath();
}

std::vector<Line> LinePath::Lines() const { return PointsExt::GetLines(*points_); }

void LinePath::UpdatePath() { length_ = PointsExt::GetTotalLength(*points_); }

LinePath LinePath::MeasureOutPath(float length) const {
    if (length >= length_) return *this;
    const PointList& pts = *points_;
    if (pts.empty()) return LinePath();
    if (length <= 0.f || !Lineable()) return LinePath(std::make_shared<PointList>(1, pts.front()));

    auto cut = std::make_shared<PointList>(1, pts.front());
    float travelled = 0.f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const float d = glm::distance(pts[i], pts[i + 1]);
        travelled += d;
        if (length <= travelled) {
            // travelled already includes this whole segment, so the overshoot is taken back off d.
            // With points at 0, 3 and 7 and length 5, d = 4 and travelled = 7, leaving 4 - 2 = 2
            // past the point at 3.
            cut->push_back(pts[i] + VectorExt::NewLength(pts[i + 1] - pts[i], d - (travelled - length)));
            break;
        }
        cut->push_back(pts[i + 1]);
    }
    return LinePath(std::move(cut));
}

engine::Vector3 LinePath::MeasureOutPoint(float length) const {
    const LinePath cut = MeasureOutPath(length);
    return cut.points_->empty() ? engine::Vector3(0.f) : cut.points_->back();
}

std::vector<engine::Vector3> LinePath::MeasureEqualSegments(int number, bool excludeLimits) const {
    const PointList& pts = *points_;
    std::vector<engine::Vector3> marks;
    if (number <= 0 || !Lineable()) return marks;
    if (number == 1) {
        if (!excludeLimits) marks = {pts.front(), pts.back()};
        return marks;
    }

    if (!excludeLimits) marks.push_back(pts.front());
    // The end point is appended after the loop and not counted here. Stopping at this count also
    // keeps the loop from marking the end itself, and ends it when piece is 0.
    const size_t wanted = static_cast<size_t>(number - 1) + (excludeLimits ? 0 : 1);
    const float piece = length_ / static_cast<float>(number);
    float need = piece;
    for (size_t i = 0; i + 1 < pts.size() && marks.size() < wanted; ++i) {
        engine::Vector3 cur = pts[i];
        const engine::Vector3& next = pts[i + 1];
        while (glm::distance(cur, next) >= need) {
            cur = MoveTowards(cur, next, need);
            marks.push_back(cur);
            if (marks.size() == wanted) break;
            need = piece;
        }
        // What is left of this segment counts towards the next mark. For points at 0, 3 and 10 in
        // four pieces of 2.5, the first mark leaves 0.5, so the second comes 2 past the corner, at
        // 5.
        if (marks.size() < wanted) need -= glm::distance(cur, next);
    }
    if (!excludeLimits) marks.push_back(pts.back());
    return marks;
}

} // namespace toolkit
