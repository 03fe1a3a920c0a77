/*
 * Changes the engine's global time scale through two tweens: slowTween moves the scale, and
 * holdTween waits before a blow's return to normal speed. A new change kills the running
 * slowTween, and Reset, subscribed to GameCleaned, drops both.
 */
#include "game/services/SlowMotion.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameSession.h"

namespace game {

SKY_COMPONENT(SlowMotion, toolkit::MonoValues);

void SlowMotion::Awake() {
    Service::Awake();
    gameCleaned_ = GameSession::GameCleaned.Subscribe(this, &SlowMotion::Reset);
}

SlowMoParams SlowMotion::GetSlowMoParams(SlowMoType type) const {
    switch (type) {
    case SlowMoType::InAim: return aimSlowIn;
    case SlowMoType::OutAim: return aimSlowOut;
    default: return SlowMoParams(1.f, 0.f);
    }
}

void SlowMotion::MakeSlowMo(SlowMoType type) { MakeSlowMo(GetSlowMoParams(type)); }

void SlowMotion::MakeSlowMo(const SlowMoParams& parms) {
    slowTween.Kill();
    engine::TweenManager* tweens = engine::TweenManager::Current();
    if (!tweens) return;
    // Starting from the current scale lets a change that interrupts another continue without a
    // jump.
    slowTween = tweens->FromTo([](float s) { engine::Time::SetTimeScale(s); }, TimeScale(), parms.timeC, parms.duration);
}

void SlowMotion::MakeBlowSlowMo(const BlowSlowMo& blow) {
    holdTween.Kill();
    MakeSlowMo(blow.slow);
    engine::TweenManager* tweens = engine::TweenManager::Current();
    if (!tweens) return;
    engine::Ref<SlowMotion> self(this);
    const SlowMoParams back(1.f, blow.recover);
    // Dividing by the target scale turns the slow-down's game time into real seconds: the default
    // blow waits 0.05 / 0.3 + 0.3, about 0.47. The 0.05 floor prevents division by zero.
    holdTween = tweens->DelayedCall(blow.slow.duration / std::max(blow.slow.timeC, 0.05f) + blow.hold, [self, back] {
        if (self) self->MakeSlowMo(back);
    }, true);
}

void SlowMotion::Reset() {
    // A hold left pending would start another scale change after the reset.
    holdTween.Kill();
    slowTween.Kill();
    SetTimeScale(1.f);
}

float SlowMotion::TimeScale() const { return engine::Time::timeScale(); }

void SlowMotion::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }

} // namespace game
