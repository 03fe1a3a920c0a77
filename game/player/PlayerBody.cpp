/*
 * Lets the character fall once when the level is lost: Awake subscribes LevelLost, which stills
 * the run animation and tilts the body.
 */
#include "game/player/PlayerBody.h"

#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/GameSession.h"

namespace game {

SKY_COMPONENT(PlayerBody, toolkit::MonoValues);

void PlayerBody::Awake() {
    animator.Reset(GetComponent<engine::Animator>());
    levelFailed_ = GameSession::LevelFailed.Subscribe(this, &PlayerBody::LevelLost);
}

void PlayerBody::LevelLost() {
    // A second event would add fallAngle again to a body already tilted.
    if (fallen_) return;
    fallen_ = true;
    if (engine::Animator* a = animator.get()) a->SetFloat("Move", 0.f);
    engine::Transform& t = transform();
    const engine::Vector3 start = t.localEulerAngles();
    // From a pitch of 0 the body ends at -78 degrees, gathering speed as it goes.
    engine::TransformTweens::DOLocalRotate(t, start + engine::Vector3(fallAngle, 0.f, 0.f), fallTime)
        .SetEase(engine::Ease::InQuad);
}

void PlayerBody::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!GetComponent<engine::Animator>()) faults.push_back("no Animator on the body");
}

} // namespace game
