/*
 * Samples a ballistic curve at fixed time steps and joins the samples with line casts, giving a
 * PredictedPath. The ConstructPath overloads only fill in what the caller left out: launch
 * velocity from an impulse, gravity from the physics world, or -1 for no time limit. They all end
 * in the version that takes every value, which alone holds the stepping loop. That loop asks
 * PredictMoment for each position and uses the previous point only for casting and measuring.
 */
#include "toolkit/trajectory/TracePredictor.h"

#include <memory>

#include "engine/physics/Physics.h"
#include "toolkit/ext/VectorExt.h"

namespace toolkit {

namespace {
// The mass divides the impulse, so it must not be 0: an impulse of 20 on a mass of 2 gives 10
// times Direction().
engine::Vector3 LaunchVelocity(const Orientation& start, float mass, float impulse) {
    return start.Direction() * (impulse / mass);
}
} // namespace

engine::Vector3 TracePredictor::PredictMoment(const engine::Vector3& start, const engine::Vector3& startVelocity,
                                              const engine::Vector3& gravity, float time) {
    // With 10 units per second upwards and a gravity of -10, one second gives a rise of 10 - 5 =
    // 5.
    return start + startVelocity * time + (gravity * time * time) * 0.5f;
}

PredictedPath TracePredictor::ConstructPath(const engine::Vector3& origin, const engine::Vector3& velocity,
                                            const engine::Vector3& gravity, float timeStep, float maxLen,
                                            float maxTime, engine::LayerMask hitMask) {
    auto points = std::make_shared<LinePath::PointList>(1, origin);
    // Written as a negation so that a NaN step is turned away too.
    if (!(timeStep > 0.f)) return PredictedPath(std::move(points));
    engine::Vector3 prev = origin;
    float travelled = 0.f;
    for (int k = 1; k <= kMaxSteps; ++k) {
        float t = static_cast<float>(k) * timeStep;
        // Remembered in a flag because t is clamped next and would no longer show that the limit
        // was passed. With a step of 0.5 and maxTime 1.2, the third step is moved from 1.5 to 1.2
        // and is the last.
        const bool timeLimited = maxTime >= 0.f && t > maxTime;
        if (timeLimited) t = maxTime;
        // Always from the launch, so the steps' errors do not add up.
        engine::Vector3 p = PredictMoment(origin, velocity, gravity, t);
        engine::RaycastHit hit;
        const bool wasHit = engine::Physics::Linecast(prev, p, hitMask, &hit);
        // Done before measuring, so that only the distance up to the obstacle counts towards the
        // length.
        if (wasHit) p = hit.point;
        const float d = glm::distance(p, prev);
        travelled += d;
        const bool lengthLimited = maxLen >= 0.f && travelled > maxLen;
        // Cuts the last step back by the overshoot: with 9 units behind it, a step of 3 and maxLen
        // 10, it keeps 3 - (12 - 10) = 1.
        if (lengthLimited) p = prev + VectorExt::NewLength(p - prev, d - (travelled - maxLen));
        points->push_back(p);
        if (wasHit) return PredictedPath(std::move(points), hit);
        if (timeLimited || lengthLimited) break;
        // The next cast starts where this one ended, so the casts form an unbroken chain along the
        // path.
        prev = p;
    }
    return PredictedPath(std::move(points));
}

PredictedPath TracePredictor::ConstructPath(const engine::Vector3& origin, const engine::Vector3& velocity,
                                            const engine::Vector3& gravity, float timeStep, float maxLen,
                                            engine::LayerMask hitMask) {
    // A negative maxTime switches the time test off, leaving a hit, maxLen or kMaxSteps to end the
    // flight.
    return ConstructPath(origin, velocity, gravity, timeStep, maxLen, -1.f, hitMask);
}

PredictedPath TracePredictor::ConstructPath(const engine::Vector3& origin, const engine::Vector3& velocity,
                                            float timeStep, float maxLen, float maxTime, engine::LayerMask hitMask) {
    // Gravity is fetched once here, so every step of the path is worked out with the same value.
    return ConstructPath(origin, velocity, engine::Physics::gravity(), timeStep, maxLen, maxTime, hitMask);
}

PredictedPath TracePredictor::ConstructPath(const engine::Vector3& origin, const engine::Vector3& velocity,
                                            float timeStep, float maxLen, engine::LayerMask hitMask) {
    return ConstructPath(origin, velocity, engine::Physics::gravity(), timeStep, maxLen, -1.f, hitMask);
}

PredictedPath TracePredictor::ConstructPath(const Orientation& start, float mass, float impulse,
                                            const engine::Vector3& gravity, float timeStep, float maxLen,
                                            float maxTime, engine::LayerMask hitMask) {
    // The impulse matters only for the starting velocity; after that the flight is stepped like
    // any other.
    return ConstructPath(start.position, LaunchVelocity(start, mass, impulse), gravity, timeStep, maxLen, maxTime,
                         hitMask);
}

PredictedPath TracePredictor::ConstructPath(const Orientation& start, float mass, float impulse,
                                            const engine::Vector3& gravity, float timeStep, float maxLen,
                                            engine::LayerMask hitMask) {
    return ConstructPath(start.position, LaunchVelocity(start, mass, impulse), gravity, timeStep, maxLen, -1.f,
                         hitMask);
}

PredictedPath TracePredictor::ConstructPath(const Orientation& start, float mass, float impulse, float timeStep,
                                            float maxLen, float maxTime, engine::LayerMask hitMask) {
    return ConstructPath(start.position, LaunchVelocity(start, mass, impulse), engine::Physics::gravity(), timeStep,
                         maxLen, maxTime, hitMask);
}

PredictedPath TracePredictor::ConstructPath(const Orientation& start, float mass, float impulse, float timeStep,
                                            float maxLen, engine::LayerMask hitMask) {
    return ConstructPath(start.position, LaunchVelocity(start, mass, impulse), engine::Physics::gravity(), timeStep,
                         maxLen, -1.f, hitMask);
}

} // namespace toolkit
