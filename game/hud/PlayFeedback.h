#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/camera/ShakeParameters.h"
#include "game/enemies/EnemyManager.h"
#include "game/flow/SFXParams.h"
#include "game/hud/WaveWatch.h"
#include "toolkit/core/MonoValues.h"

namespace game {

// What a hit feels like: a sound for the beam coming on, for each lift and each throw,
// and a sound, a small camera shake and a puff of dust for each knock-down; a crash,
// a bigger shake and flying debris when an island's fortress comes down; confetti when
// the level is passed. It watches the game (the beam, the lifted objects, the islands)
// and the knock-down event, and plays through the sound, shake and particle services;
// it changes nothing in play. Its particle bursts are its children "Dust", "Debris" and
// "Confetti".
class PlayFeedback : public toolkit::MonoValues {
public:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("knockSFX", knockSFX);
        v("collapseSFX", collapseSFX);
        v("knockShake", knockShake);
        v("collapseShake", collapseShake);
        v("confettiHeight", confettiHeight);
        v("confettiAhead", confettiAhead);
    }

    SFXParams knockSFX;
    SFXParams collapseSFX;
    ShakeParameters knockShake;
    ShakeParameters collapseShake;
    float confettiHeight = 3.f;  // above the character
    float confettiAhead = 4.f;   // in front of it

    // Counters, for tests.
    int knockdowns() const { return knockdowns_; }
    int collapses() const { return collapses_; }
    int lifts() const { return lifts_; }
    int throws() const { return throws_; }

private:
    void KnockedDown(EnemyManager& enemy, EnemyManager::DownCause cause, engine::Collider* by);
    void Burst(const char* child, const engine::Vector3& at);
    void Sound(const SFXParams& sfx, const engine::Vector3& at);

    bool beamWasOn_ = false;
    int lifted_ = 0;
    int pushed_ = 0;
    WaveWatch waves_;
    bool celebrated_ = false;
    engine::Vector3 fortressAt_{0.f};
    int knockdowns_ = 0, collapses_ = 0, lifts_ = 0, throws_ = 0;
};

} // namespace game
