#pragma once
#include "engine/core/Math.h"
#include "engine/core/ProjectSettings.h"
#include "toolkit/core/Orientation.h"
#include "toolkit/trajectory/PredictedPath.h"

namespace toolkit {

// Ballistic flight of a body under constant gravity.
struct TracePredictor {
    // Where a body launched from `start` with `startVelocity` is after `time` seconds.
    static engine::Vector3 PredictMoment(const engine::Vector3& start, const engine::Vector3& startVelocity,
                                         const engine::Vector3& gravity, float time);

    // The flight in steps of timeStep seconds, each point worked out from the launch and
    // line-cast from the one before against hitMask. It ends at the first hit (the hit
    // point is the last point), after maxLen world units or at maxTime seconds, whichever
    // comes first; a negative limit is no limit. A step that would pass maxTime is placed
    // at maxTime, so a maxTime that is a whole number of steps ends on the same point
    // twice. A timeStep that is not above 0 gives the launch point alone, and no path
    // has more than kMaxSteps steps, so a call with nothing to end it still returns.
    static PredictedPath ConstructPath(const engine::Vector3& origin, const engine::Vector3& velocity,
                                       const engine::Vector3& gravity, float timeStep, float maxLen, float maxTime,
                                       engine::LayerMask hitMask);
    static PredictedPath ConstructPath(const engine::Vector3& origin, const engine::Vector3& velocity,
                                       const engine::Vector3& gravity, float timeStep, float maxLen,
                                       engine::LayerMask hitMask);
    // Under the physics world's gravity, read at the call.
    static PredictedPath ConstructPath(const engine::Vector3& origin, const engine::Vector3& velocity, float timeStep,
                                       float maxLen, float maxTime, engine::LayerMask hitMask);
    static PredictedPath ConstructPath(const engine::Vector3& origin, const engine::Vector3& velocity, float timeStep,
                                       float maxLen, engine::LayerMask hitMask);
    // Launched from start.position along start.Direction() (its up vector) with the
    // speed an impulse gives a body of that mass.
    static PredictedPath ConstructPath(const Orientation& start, float mass, float impulse,
                                       const engine::Vector3& gravity, float timeStep, float maxLen, float maxTime,
                                       engine::LayerMask hitMask);
    static PredictedPath ConstructPath(const Orientation& start, float mass, float impulse,
                                       const engine::Vector3& gravity, float timeStep, float maxLen,
                                       engine::LayerMask hitMask);
    static PredictedPath ConstructPath(const Orientation& start, float mass, float impulse, float timeStep,
                                       float maxLen, float maxTime, engine::LayerMask hitMask);
    static PredictedPath ConstructPath(const Orientation& start, float mass, float impulse, float timeStep,
                                       float maxLen, engine::LayerMask hitMask);

    static constexpr int kMaxSteps = 100000;
};

} // namespace toolkit
