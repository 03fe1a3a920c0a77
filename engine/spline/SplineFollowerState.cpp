#include "engine/spline/SplineFollowerState.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/spline/Spline.h"

namespace engine {

namespace {

// A follower lapping a closed path more often than this in one step is a broken set-up;
// the cap keeps such a step from raising triggers without end.
constexpr double kMaxLapsPerStep = 100.0;

using Handlers = std::vector<std::function<void()>>;

struct Mark {
    double          at;  // trigger position, the seam of a closed path taken as 1 or 0
    const Handlers* handlers;
};

} // namespace

SplineFollowerState::Pose SplineFollowerState::Step(const Spline& spline, float dt) {
    const double start = spline.Move(fraction, 0.f);  // clamped, or wrapped on a closed path
    fraction = start;
    const float distance = followSpeed * dt;
    const double length = spline.Length();
    if (!follow || !(dt > 0.f) || !std::isfinite(distance) || distance == 0.f || length <= 0.0)
        return {spline.Evaluate(fraction), spline.Tangent(fraction)};

    const bool forward = distance > 0.f;
    const bool closed = spline.Closed();
    const double next = spline.Move(start, distance);

    // On a closed path 0 and 1 are one place, the seam. Moving forwards it is met at 1,
    // backwards at 0, so a follower resting on it does not raise it again.
    std::vector<Mark> marks;
    for (const auto& group : spline.triggerGroups) {
        if (!group.enabled) continue;
        for (const auto& trigger : group.triggers) {
            double p = trigger.position;
            if (!(p >= 0.0 && p <= 1.0)) continue;
            if (closed && forward && p == 0.0) p = 1.0;
            if (closed && !forward && p == 1.0) p = 0.0;
            marks.push_back({p, &trigger.OnPassed});
        }
    }
    std::stable_sort(marks.begin(), marks.end(), [&](const Mark& l, const Mark& r) {
        return forward ? l.at < r.at : l.at > r.at;
    });

    // Handlers are copied before any runs: one may edit the very lists being walked.
    std::vector<Handlers> toRaise;
    // Forwards the piece is (lo, hi], backwards [lo, hi), both within 0..1.
    auto collect = [&](double lo, double hi) {
        for (const Mark& m : marks) {
            const bool inside = forward ? (m.at > lo && m.at <= hi) : (m.at >= lo && m.at < hi);
            if (inside) toRaise.push_back(*m.handlers);
        }
    };
    if (!closed) {
        if (forward) collect(start, next); else collect(next, start);
    } else {
        // Unrolled end of the move; the piece after the last seam crossing ends exactly at
        // `next`, so the next step starts where this one stopped looking.
        const double laps = std::clamp(double(distance) / length, -kMaxLapsPerStep, kMaxLapsPerStep);
        const double end = start + laps;
        if (forward) {
            collect(start, std::min(end, 1.0));
            if (end > 1.0) {
                for (double k = 1.0; k < std::floor(end); ++k) collect(0.0, 1.0);
                collect(0.0, end - std::floor(end));
            }
        } else {
            collect(std::max(end, 0.0), start);
            if (end < 0.0) {
                for (double k = std::floor(end) + 1.0; k < 0.0; ++k) collect(0.0, 1.0);
                collect(end - std::floor(end), 1.0);
            }
        }
    }

    fraction = next;
    for (const auto& handlers : toRaise)
        for (const auto& handler : handlers)
            if (handler) handler();
    return {spline.Evaluate(fraction), spline.Tangent(fraction)};
}

} // namespace engine
