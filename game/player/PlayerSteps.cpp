/*
 * Plays footsteps from Update while OnPlay is set: once game time reaches nextStep, one sample
 * sounds and a new random delay is drawn.
 */
#include "game/player/PlayerSteps.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "game/player/PlayerManager.h"
#include "toolkit/ext/ListExt.h"

namespace game {

SKY_COMPONENT(PlayerSteps, toolkit::MonoValues);

void PlayerSteps::Awake() {
    manager.Reset(GetComponent<PlayerManager>());
    Source.Reset(GetComponent<engine::AudioSource>());
}

void PlayerSteps::Update() {
    if (!OnPlay || engine::Time::time() < nextStep) return;
    if (!samples.empty() && Source) {
        const SFXParams step = toolkit::ListExt::RandomElement(samples);
        Source->PlayOneShot(step.audio, masterVolume * step.volume);
    }
    // Counted from now, so one long frame gives one step, not a burst; without samples or a source
    // the timer still moves on.
    AssignNextStepTime();
}

void PlayerSteps::StartPlay() {
    OnPlay = true;
    AssignNextStepTime();
}

void PlayerSteps::StopPlay() { OnPlay = false; }

void PlayerSteps::AssignNextStepTime() { nextStep = engine::Time::time() + stepsDelay.Random(); }

} // namespace game
