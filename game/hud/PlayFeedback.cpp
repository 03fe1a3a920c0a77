/*
 * Turns changes in play into sounds, camera shakes and particle bursts. Knock-downs arrive through
 * an event, while everything else is polled in Update, which compares the beam, lift and throw
 * state with the previous frame's and asks a WaveWatch whether a wave has ended. The stored values
 * must therefore be refreshed at the end of each comparison, or one change would play again on the
 * next frame.
 */
#include "game/hud/PlayFeedback.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/CameraShake.h"
#include "game/enemies/EnemyManager.h"
#include "game/flow/Fast.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSounds.h"
#include "game/flow/SoundsManager.h"
#include "game/hover/HoverObject.h"
#include "game/islands/IslandManager.h"
#include "game/islands/MainFortress.h"
#include "game/player/BeamCast.h"
#include "game/player/HandManager.h"
#include "game/player/PlayerManager.h"

namespace game {

SKY_COMPONENT(PlayFeedback, toolkit::MonoValues);

void PlayFeedback::Awake() {
    // The event is static and can outlive this component, so OnDestroy has to remove the same
    // pair.
    EnemyManager::KnockedDown.Add(this, &PlayFeedback::KnockedDown);
}

void PlayFeedback::OnDestroy() { EnemyManager::KnockedDown.Remove(this, &PlayFeedback::KnockedDown); }

void PlayFeedback::Burst(const char* child, const engine::Vector3& at) {
    engine::SceneObject* o = gameObject().FindChild(child);
    auto* particles = o ? o->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!particles) return;
    // One child serves every burst of its kind, so it is moved to the new spot before it plays.
    o->transform().SetPosition(at);
    particles->Play();
}

void PlayFeedback::Sound(const SFXParams& sfx, const engine::Vector3& at) {
    SoundsManager* sounds = Fast::sounds();
    if (sounds && sounds->hasSounds() && sounds->sounds) sounds->sounds->PlaySound(sfx, at, 1.f);
}

void PlayFeedback::KnockedDown(EnemyManager& enemy, EnemyManager::DownCause, engine::Collider*) {
    ++knockdowns_;
    // The body's middle: a ragdoll's root stays where it stood.
    engine::Vector3 at = enemy.transform().position();
    // Without a live first body, the root's position stands in.
    if (!enemy.RigBodies.empty() && enemy.RigBodies.front()) at = enemy.RigBodies.front()->position();
    Sound(knockSFX, at);
    Burst("Dust", at);
    if (CameraShake* shake = Fast::camShake()) shake->MakeShake(knockShake, at);
}

void PlayFeedback::Update() {
    const GameManager* gm = GameManager::Instance;
    if (!gm) return;
    const PlayerManager* player = gm->Player.get();
    const HandManager* hand = player ? player->Hand() : nullptr;
    SoundsManager* sounds = Fast::sounds();

    // The beam coming on, each newly lifted object, each throw.
    const bool beamOn = hand && hand->beam && hand->beam->IsShown;
    // Plays only on the change from off to on, not for as long as the beam stays on.
    if (beamOn && !beamWasOn_ && sounds) sounds->PlayGatherSFX(std::nullopt, true);
    beamWasOn_ = beamOn;
    int lifted = 0, pushed = 0;
    engine::Vector3 liftAt{0.f};
    for (const auto& h : gm->Hovers) {
        if (!h) continue;
        if (h->IsHovering()) {
            ++lifted;
            // With several objects lifted, the last one in the list gives the sound its place.
            liftAt = h->transform().position();
        }
        if (h->onPush()) ++pushed;
    }
    // Only a rise in the count plays, and once however large it is: going from 0 to 3 gives one
    // sound and adds one to lifts_.
    if (lifted > lifted_ && sounds) {
        ++lifts_;
        sounds->PlayCaptureSFX(liftAt, false);
    }
    if (pushed > pushed_ && sounds) {
        ++throws_;
        sounds->PlayRushSFX(std::nullopt, true);
    }
    // Falls are stored as well, so the next rise is measured from the current count.
    lifted_ = lifted;
    pushed_ = pushed;

    // An island's last wave ends with its fortress blown apart; the level's last one is
    // passed with a celebration.
    WaveWatch::Ended wave;
    const bool waveEnded = waves_.Update(*gm, wave);
    // Remembered while the island can still be reached: on the frame a wave ends, island() may
    // already be null, yet the crash needs the fortress's place. This must follow waves_.Update,
    // which refreshes the island.
    if (const IslandManager* island = waves_.island())
        if (const MainFortress* fortress = island->Fortress.get()) fortressAt_ = fortress->transform().position();
    if (waveEnded && wave.fortress) {
        ++collapses_;
        Sound(collapseSFX, fortressAt_);
        Burst("Debris", fortressAt_ + engine::Vector3(0.f, 2.f, 0.f));
        if (CameraShake* shake = Fast::camShake()) shake->MakeShake(collapseShake, fortressAt_);
    }
    // The flag is not reset here, so the confetti plays at most once for this component.
    if (waveEnded && wave.final && !celebrated_ && player) {
        celebrated_ = true;
        const engine::Vector3 me = player->transform().position();
        Burst("Confetti", me + player->transform().forward() * confettiAhead + engine::Vector3(0.f, confettiHeight, 0.f));
    }
}

} // namespace game
