#pragma once
#include "engine/tween/TweenHandle.h"
#include "game/flow/Service.h"
#include "game/flow/SlowMoParams.h"
#include "game/flow/SlowMoType.h"

namespace game {

// Tweens the engine's global time scale for slow-motion effects, and puts it back to
// 1 whenever a level is cleaned.
class SlowMotion : public Service<SlowMotion> {
public:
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
