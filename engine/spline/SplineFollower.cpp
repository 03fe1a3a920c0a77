/*
 * Places an object on a path each frame or on request. Update advances through state_.Step, which
 * raises triggers, while SetResult, SetSpline, Awake and Start go through PlaceAtResult, which
 * only evaluates the path and so raises none.
 */
#include "engine/spline/SplineFollower.h"

#include <fmt/format.h>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"

namespace engine {

SKY_COMPONENT(SplineFollower, Component);

void SplineFollower::SetResult(double fraction) {
    state_.fraction = fraction;
    PlaceAtResult();
}

void SplineFollower::SetSpline(SplineComputer* spline) {
    spline_.Reset(spline);
    PlaceAtResult();
}

void SplineFollower::Awake() {
    state_.fraction = startPosition;
    PlaceAtResult();
}

void SplineFollower::Start() {
    // A path set up after Awake (by code) still has the follower start on it.
    PlaceAtResult();
}

void SplineFollower::Update() {
    SplineComputer* computer = spline_.get();
    if (!computer || !state_.follow) return;
    Place(state_.Step(computer->spline(), Time::deltaTime()));
}

void SplineFollower::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!spline_) faults.push_back("spline: no SplineComputer to follow");
}

void SplineFollower::Place(const SplineFollowerState::Pose& pose) {
    transform().SetPosition(pose.position);
    if (!faceDirection) return;
    // The tangent points towards rising fractions, so it is negated for a negative speed: tangent
    // (0, 0, 1) turns the object to (0, 0, -1).
    const Vector3 travel = state_.followSpeed < 0.f ? -pose.tangent : pose.tangent;
    transform().SetRotation(LookRotation(travel, Vectors::Up));
}

void SplineFollower::PlaceAtResult() {
    SplineComputer* computer = spline_.get();
    if (!computer) return;
    const Spline& s = computer->spline();
    // Stored back so later steps start in range: 1.25 becomes 1 on an open path and 0.25 on a
    // closed one.
    state_.fraction = s.Move(state_.fraction, 0.f);  // clamped, or wrapped on a closed path
    Place({s.Evaluate(state_.fraction), s.Tangent(state_.fraction)});
}

} // namespace engine
