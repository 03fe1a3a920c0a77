#pragma once

namespace engine {

class Animator;

// What a body implements to move its limbs from an animator's parameters. A component
// that derives from it and sits on the animator's scene object is called by that
// animator once per LateUpdate, while the animator and the component are both active
// and enabled, after the frame's tweens. The pose may read and consume parameters
// (triggers) and move any object below it; it must not destroy the animator.
class AnimatorPose {
public:
    virtual ~AnimatorPose() = default;

    // `time`: the animator's clock, the scaled time it has run while enabled, this frame
    // included; `deltaTime`: this frame's share of it.
    virtual void ApplyPose(Animator& animator, float time, float deltaTime) = 0;
};

} // namespace engine
