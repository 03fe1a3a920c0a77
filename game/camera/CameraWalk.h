#pragma once
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "toolkit/core/MonoValues.h"

namespace game {

// The roll the camera sways with while the character walks between waves: from the
// resting roll out to +shakeAngle in half a swing, then between +shakeAngle and
// -shakeAngle about the rest, one swing per shakeTime, until EndWalk rolls it back.
//
// The sway is a roll laid on top of whatever framing the camera holds: it tweens its own
// roll and turns the object by the change only, so a framing move running at the same
// time (CameraMove) still reaches its authored orientation and keeps the roll on top.
class CameraWalk : public toolkit::MonoValues {
public:
    void StartWalk();          // nothing while the sway runs
    void EndWalk();            // nothing while it does not
    void ContinueWalkShake();  // after the first half-swing: the endless swing

    // The roll (degrees about the local z axis) that the sway adds to the framing now.
    float Roll() const { return roll_; }
    // The object's local rotation without the sway: the framing it holds.
    engine::Quaternion FramingRotation() const;
    // The local rotation of a framing with the sway on top.
    engine::Quaternion WithSway(const engine::Quaternion& framing) const;

    template <class V>
    void Fields(V& v) {
        v("shakeAngle", shakeAngle);
        v("shakeTime", shakeTime);
    }

    float shakeAngle = 0.f;  // degrees about the local z axis
    float shakeTime = 0.f;   // seconds of one swing from side to side
    engine::TweenHandle shakeTween;
    float angleRef = 0.f;  // the sway's roll when it started (0 unless a level ended mid-sway)
    bool OnWalk = false;

private:
    void SetRoll(float roll);
    engine::TweenHandle RollTo(float roll, float duration);
    float roll_ = 0.f;
};

} // namespace game
