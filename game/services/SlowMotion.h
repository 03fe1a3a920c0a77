#pragma once
#include "engine/tween/TweenHandle.h"
#include "game/services/BlowSlowMo.h"
#include "game/core/Service.h"
#include "game/services/SlowMoParams.h"
#include "game/services/SlowMoType.h"

namespace game {

// Tweens the engine's global time scale for slow-motion effects, and puts it back to
// 1 whenever a level is cleaned.
class SlowMotion : public Service<SlowMotion> {
public:
    void Awake() override;

    SlowMoParams GetSlowMoParams(SlowMoType type) const;
    void MakeSlowMo(SlowMoType type);
    // From the current time scale to parms.timeC over parms.duration (game time).
    void MakeSlowMo(const SlowMoParams& parms);
    // A hit-stop for a blow that matters (the wave's last knock-down, a fortress coming
    // down); a newer one replaces one still running.
    void MakeBlowSlowMo(const BlowSlowMo& blow);
    void Reset();

    float TimeScale() const;
    void SetTimeScale(float scale);

    template <class V>
    void Fields(V& v) {
        v("aimSlowIn", aimSlowIn);
        v("aimSlowOut", aimSlowOut);
        v("lastKnockSlow", lastKnockSlow);
        v("collapseSlow", collapseSlow);
    }

    SlowMoParams aimSlowIn;
    SlowMoParams aimSlowOut;
    BlowSlowMo lastKnockSlow;
    BlowSlowMo collapseSlow;
    engine::TweenHandle slowTween;
    engine::TweenHandle holdTween;  // the real-time wait before a hit-stop recovers

private:
    engine::Subscription gameCleaned_;
};

} // namespace game
