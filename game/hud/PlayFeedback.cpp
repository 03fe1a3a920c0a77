/*
 * Answers what happens in play with sounds, particle bursts and camera shakes. Knockdowns arrive
 * through an event subscribed to in Awake; the rest is found in Update by comparing this frame
 * with the last: the beam, lifted objects, throws, hits and wave ends. WatchThrows carries objects
 * from held_ to flung_ and drops them from there after a hit.
 */
#include "game/hud/PlayFeedback.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/CameraShake.h"
#include "game/enemies/EnemyManager.h"
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "game/services/GameSounds.h"
#include "game/services/SoundsManager.h"
#include "game/hover/HoverObject.h"
#include "game/islands/IslandManager.h"
#include "game/islands/MainFortress.h"
#include "game/player/BeamCast.h"
#include "game/player/HandManager.h"
#include "game/player/PlayerManager.h"

namespace game {

SKY_COMPONENT(PlayFeedback, toolkit::MonoValues);

void PlayFeedback::Awake() { knockedDown_ = EnemyManager::KnockedDown.Subscribe(this, &PlayFeedback::KnockedDown); }

// Each child has a single particle system, which is moved to the place before it plays so that the
// burst starts there.
void PlayFeedback::Burst(const char* child, const engine::Vector3& at) {
    engine::SceneObject* o = gameObject().FindChild(child);
    auto* particles = o ? o->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!particles) return;
    o->transform().SetPosition(at);
    particles->Play();
}

void PlayFeedback::Sound(const SFXParams& sfx, const engine::Vector3& at, float volumeC) {
    SoundsManager* sounds = Fast::sounds();
    if (sounds && sounds->hasSounds() && sounds->sounds) sounds->sounds->PlaySound(sfx, at, volumeC);
}

void PlayFeedback::WatchThrows(const GameSession& gm) {
    SoundsManager* sounds = Fast::sounds();
    // A throw takes its objects off the lifted list, so it is seen on the objects
    // that were held a frame ago and are flying now.
    const auto firstBody = [](const HoverObject* h) -> engine::Rigidbody* {
        const auto& bodies = HoverObject::BodiesOf(h);
        return bodies.empty() ? nullptr : bodies.front().get();
    };
    int thrown = 0;
    // held_ still has last frame's objects here, so one that is now pushed has just been thrown.
    // Its present speed is the first value the hit check compares with.
    for (const auto& h : held_)
        if (h && h->onPush()) {
            ++thrown;
            const engine::Rigidbody* rb = firstBody(h.get());
            flung_.push_back({h, rb ? glm::length(rb->velocity()) : 0.f});
        }
    if (thrown > 0) {
        ++throws_;
        // One rush sound per frame, however many objects were thrown together.
        if (sounds) sounds->PlayRushSFX(std::nullopt, true);
    }
    // Must come after the check above, because a thrown object is no longer hovering and would be
    // lost from the list.
    held_.clear();
    for (const auto& h : gm.Hovers)
        if (h && h->IsHovering()) held_.push_back(h);

    // A flung object that loses much of its speed in a frame has struck something.
    std::erase_if(flung_, [&](Flung& f) {
        HoverObject* h = f.object.get();
        const engine::Rigidbody* rb = firstBody(h);
        if (!h || !rb || h->onVanish()) return true;
        const float speed = glm::length(rb->velocity());
        const float drop = f.speed - speed;
        f.speed = speed;
        // Too small a drop is no hit. The object is watched on, with its new speed as the
        // baseline, until it is no longer pushed and is slower than 0.5.
        if (drop < hitMinDrop) return !h->onPush() && speed < 0.5f;
        ++hits_;
        // The volume grows with the speed lost: half of hitFullDrop gives 0.5, a tenth gives the
        // floor of 0.25, and anything above it stays at 1. The inner floor avoids a division by
        // zero.
        lastHitVolume_ = std::clamp(drop / std::max(hitFullDrop, 1e-3f), 0.25f, 1.f);
        Sound(hitSFX, rb->position(), lastHitVolume_);
        // The first hit ends the watch, so an object that bounces on sounds once per throw.
        return true;
    });
}

void PlayFeedback::KnockedDown(EnemyManager& enemy, EnemyManager::DownCause, engine::Collider*) {
    ++knockdowns_;
    // The body's middle: a ragdoll's root stays where it stood.
    engine::Vector3 at = enemy.transform().position();
    if (!enemy.RigBodies.empty() && enemy.RigBodies.front()) at = enemy.RigBodies.front()->position();
    Sound(knockSFX, at);
    Burst("Dust", at);
    if (CameraShake* shake = Fast::camShake()) shake->MakeShake(knockShake, at);
}

void PlayFeedback::Update() {
    const GameSession* gm = Fast::game();
    if (!gm) return;
    const PlayerManager* player = gm->Player.get();
    const HandManager* hand = player ? player->Hand() : nullptr;
    SoundsManager* sounds = Fast::sounds();

    // The beam coming on, each newly lifted object, each throw.
    const bool beamOn = hand && hand->beam && hand->beam->IsShown;
    // Plays only on the frame the beam comes on, not while it stays on.
    if (beamOn && !beamWasOn_ && sounds) sounds->PlayGatherSFX(std::nullopt, true);
    beamWasOn_ = beamOn;
    int lifted = 0;
    engine::Vector3 liftAt{0.f};
    for (const auto& h : gm->Hovers)
        if (h && h->IsHovering()) {
            ++lifted;
            liftAt = h->transform().position();
        }
    // Several objects lifted in the same frame give one capture sound.
    if (lifted > lifted_ && sounds) {
        ++lifts_;
        sounds->PlayCaptureSFX(liftAt, false);
    }
    lifted_ = lifted;
    // Needs to run every frame, since it compares speeds and held objects with the frame before.
    WatchThrows(*gm);

    // An island's last wave ends with its fortress blown apart; the level's last one is
    // passed with a celebration.
    WaveWatch::Ended wave;
    const bool waveEnded = waves_.Update(*gm, wave);
    // The place is stored on every frame that has a fortress, so the collapse below still knows
    // where it stood if the fortress is gone by then.
    if (const IslandManager* island = waves_.island())
        if (const MainFortress* fortress = island->Fortress.get()) fortressAt_ = fortress->transform().position();
    // The three checks from here on are independent: the level's last wave can set off debris,
    // stars and confetti in one frame.
    if (waveEnded && wave.fortress) {
        ++collapses_;
        Sound(collapseSFX, fortressAt_);
        Burst("Debris", fortressAt_ + engine::Vector3(0.f, 2.f, 0.f));
        if (CameraShake* shake = Fast::camShake()) shake->MakeShake(collapseShake, fortressAt_);
    }
    // Nothing reached the runner in this wave, so the stars burst 2.3 above the runner's position.
    if (waveEnded && !wave.reached && player) {
        const engine::Vector3 me = player->transform().position();
        Sound(perfectWaveSFX, me);
        Burst("Stars", me + engine::Vector3(0.f, 2.3f, 0.f));
    }
    // celebrated_ keeps the confetti to a single burst. It appears ahead of the runner, along the
    // way they face, and raised by confettiHeight.
    if (waveEnded && wave.final && !celebrated_ && player) {
        celebrated_ = true;
        const engine::Vector3 me = player->transform().position();
        Burst("Confetti", me + player->transform().forward() * confettiAhead + engine::Vector3(0.f, confettiHeight, 0.f));
    }
}

} // namespace game
