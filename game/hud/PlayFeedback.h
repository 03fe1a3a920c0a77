#pragma once
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/camera/ShakeParameters.h"
#include "game/enemies/EnemyManager.h"
#include "game/services/SFXParams.h"
#include "game/hud/WaveWatch.h"
#include "toolkit/core/MonoValues.h"

namespace game {

class GameSession;
class HoverObject;

// What a hit feels like: a sound for the beam coming on, for each lift and each throw;
// a thud, louder the harder the blow, where a flung object strikes something; a sound,
// a small camera shake and a puff of dust for each knock-down; a crash, a bigger shake
// and flying debris when an island's fortress comes down; a chime and stars over the
// runner for a wave cleared without anything reaching the runner; confetti when the
// level is passed. It watches the game (the beam, the lifted and flung objects, the
// islands) and the knock-down event, and plays through the sound, shake and particle
// services. Its particle bursts are its children "Dust", "Debris", "Stars" and
// "Confetti"; their particles draw from the game's random source, like every burst.
class PlayFeedback : public toolkit::MonoValues {
public:
    void Awake() override;
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("knockSFX", knockSFX);
        v("collapseSFX", collapseSFX);
        v("hitSFX", hitSFX);
        v("perfectWaveSFX", perfectWaveSFX);
        v("hitMinDrop", hitMinDrop);
        v("hitFullDrop", hitFullDrop);
        v("knockShake", knockShake);
        v("collapseShake", collapseShake);
        v("confettiHeight", confettiHeight);
        v("confettiAhead", confettiAhead);
    }

    SFXParams knockSFX;
    SFXParams collapseSFX;
    SFXParams hitSFX;
    SFXParams perfectWaveSFX;
    float hitMinDrop = 3.f;    // loss of speed in one frame (units per second) that is a blow
    float hitFullDrop = 16.f;  // the loss that sounds at full volume
    ShakeParameters knockShake;
    ShakeParameters collapseShake;
    float confettiHeight = 3.f;  // above the character
    float confettiAhead = 4.f;   // in front of it

    // Counters, for tests.
    int knockdowns() const { return knockdowns_; }
    int collapses() const { return collapses_; }
    int lifts() const { return lifts_; }
    int throws() const { return throws_; }
    int hits() const { return hits_; }
    float lastHitVolume() const { return lastHitVolume_; }

private:
    void KnockedDown(EnemyManager& enemy, EnemyManager::DownCause cause, engine::Collider* by);
    void Burst(const char* child, const engine::Vector3& at);
    void Sound(const SFXParams& sfx, const engine::Vector3& at, float volumeC = 1.f);
    void WatchThrows(const GameSession& gm);

    // A flung object, until it has struck something.
    struct Flung {
        engine::Ref<HoverObject> object;
        float speed = 0.f;
    };

    bool beamWasOn_ = false;
    int lifted_ = 0;
    std::vector<engine::Ref<HoverObject>> held_;  // hovering last frame
    std::vector<Flung> flung_;
    WaveWatch waves_;
    bool celebrated_ = false;
    engine::Vector3 fortressAt_{0.f};
    int knockdowns_ = 0, collapses_ = 0, lifts_ = 0, throws_ = 0, hits_ = 0;
    float lastHitVolume_ = 0.f;
    engine::Subscription knockedDown_;
};

} // namespace game
