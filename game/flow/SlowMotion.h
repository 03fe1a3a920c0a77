#pragma once
#include "engine/tween/TweenHandle.h"
#include "game/flow/SlowMoParams.h"
#include "game/flow/SlowMoType.h"
#include "toolkit/core/MonoValues.h"

namespace game {

// Tweens the engine's global time scale for slow-motion effects, and puts it back to
// 1 whenever a level is cleaned.
class SlowMotion : public toolkit::MonoValues {
public:
    static SlowMotion* Instance;

    void Awake() override;
    void OnDestroy() override;

    SlowMoParams GetSlowMoParams(SlowMoType type) const;
    void MakeSlowMo(SlowMoType type);
    // From the current time scale to parms.timeC over parms.duration (game time).
    void MakeSlowMo(const SlowMoParams& parms);
    void Reset();

    float TimeScale() const;
    void SetTimeScale(float scale);

    template <class V>
    void Fields(V& v) {
        v("aimSlowIn", aimSlowIn);
        v("aimSlowOut", aimSlowOut);
    }

    SlowMoParams aimSlowIn;
    SlowMoParams aimSlowOut;
    engine::TweenHandle slowTween;
};

} // namespace game
