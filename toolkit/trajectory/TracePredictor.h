#pragma once
#include "engine/core/Math.h"

namespace toolkit {

// Ballistic flight of a body under constant gravity.
struct TracePredictor {
    // Where a body launched from `start` with `startVelocity` is after `time` seconds.
    static engine::Vector3 PredictMoment(const engine::Vector3& start, const engine::Vector3& startVelocity,
                                         const engine::Vector3& gravity, float time);
};

} // namespace toolkit
