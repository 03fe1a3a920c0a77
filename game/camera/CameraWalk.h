#pragma once
#include "engine/tween/TweenHandle.h"
#include "toolkit/core/MonoValues.h"

namespace game {

// The roll the camera sways with while the character walks between waves: from the
// resting roll out to +shakeAngle in half a swing, then between +shakeAngle and
// -shakeAngle about the rest, one swing per shakeTime, until EndWalk rolls it back.
class CameraWalk : public toolkit::MonoValues {
public:
    void StartWalk();          // nothing while the sway runs
    void EndWalk();            // nothing while it does not
    void ContinueWalkShake();  // after the first half-swing: the endless swing

    template <class V>
    void Fields(V& v) {
        v("shakeAngle", shakeAngle);
        v("shakeTime", shakeTime);
    }

    float shakeAngle = 0.f;  // degrees about the local z axis
    float shakeTime = 0.f;   // seconds of one swing from side to side
    engine::TweenHandle shakeTween;
    float angleRef = 0.f;  // local z angle when the sway started
    bool OnWalk = false;
};

} // namespace game
