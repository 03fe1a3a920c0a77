/*
 * Finds the Animator on its own object at Awake for PlayerMove to drive, and reports a body that
 * lacks one.
 */
#include "game/player/PlayerBody.h"

#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(PlayerBody, toolkit::MonoValues);

void PlayerBody::Awake() { animator.Reset(GetComponent<engine::Animator>()); }

void PlayerBody::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!GetComponent<engine::Animator>()) faults.push_back("no Animator on the body");
}

} // namespace game
