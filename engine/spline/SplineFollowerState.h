#pragma once
#include "engine/core/Math.h"

namespace engine {

class Spline;

// The stepping logic of a spline follower, without a scene object: where along the path it
// is, whether it moves, and how fast.
class SplineFollowerState {
public:
    struct Pose {
        Vector3 position;
        Vector3 tangent;  // unit direction of travel along the path
    };

    // Moves followSpeed * dt world units along the path when `follow` is set (backwards for
    // a negative speed; nothing for dt <= 0) and returns the pose at the new fraction.
    //
    // Triggers: every trigger of every enabled group that the follower arrives at or
    // crosses is raised once, in the order they are met: forwards, those in
    // (old fraction, new fraction]; backwards, those in [new, old). So the trigger a
    // follower starts on is not raised, and a follower stopped exactly on one does not raise
    // it again. The triggers to raise are chosen before the first is raised; handlers may
    // change the spline's triggers, which takes effect from the next step.
    //
    // An open path stops the follower at its ends. A closed one wraps it round, raising a
    // trigger once per lap; fraction 0 and 1 are the same place there.
    Pose Step(const Spline& spline, float dt);

    template <class V>
    void Fields(V& v) {
        v("fraction", fraction);
        v("follow", follow);
        v("followSpeed", followSpeed);
    }

    double fraction = 0.0;
    bool   follow = false;
    float  followSpeed = 0.f;  // world units per second
};

} // namespace engine
