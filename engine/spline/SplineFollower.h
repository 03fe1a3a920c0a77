#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollowerState.h"

namespace engine {

// Carries its scene object along a SplineComputer's path. Each Update while `follow` is
// set it moves `followSpeed` × the scaled frame time world units along the path (backwards
// for a negative speed), places the object on the path and, with `faceDirection`, turns
// its forward along the direction of travel (yaw and pitch; no roll). Every trigger it
// arrives at or crosses is raised once (see SplineFollowerState::Step); the one it starts
// on is not. On an open path it stops at the ends, following still set.
class SplineFollower : public Component {
public:
    // --- following
    bool follow() const { return state_.follow; }
    void SetFollow(bool follow) { state_.follow = follow; }
    float followSpeed() const { return state_.followSpeed; }  // world units per second
    void SetFollowSpeed(float speed) { state_.followSpeed = speed; }
    // Current position along the path as a fraction.
    double result() const { return state_.fraction; }
    // Jumps to a fraction and places the object there; raises nothing.
    void SetResult(double fraction);

    // --- the path
    SplineComputer* spline() const { return spline_.get(); }
    void SetSpline(SplineComputer* spline);

    // --- lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    template <class V>
    void Fields(V& v) {
        v("spline", spline_);
        v("follow", state_.follow);
        v("followSpeed", state_.followSpeed);
        v("startPosition", startPosition);
        v("faceDirection", faceDirection);
    }

    double startPosition = 0.0;  // fraction at which the follower starts
    bool faceDirection = true;

private:
    Ref<SplineComputer> spline_;
    SplineFollowerState state_;

    void Place(const SplineFollowerState::Pose& pose);
    void PlaceAtResult();
};

} // namespace engine
