#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/services/SFXParams.h"
#include "toolkit/core/MonoValues.h"
#include "toolkit/core/RangeF.h"

namespace engine {
class AudioSource;
}

namespace game {

class PlayerManager;

// Footsteps while the character runs: one random sample at a time, at random intervals
// of scaled game time, so slow motion stretches them.
class PlayerSteps : public toolkit::MonoValues {
public:
    // Engine hooks
    void Awake() override;
    void Update() override;

    // Playing
    void StartPlay();
    void StopPlay();
    void AssignNextStepTime();

    template <class V>
    void Fields(V& v) {
        v("masterVolume", masterVolume);
        v("stepsDelay", stepsDelay);
        v("samples", samples);
    }

    engine::Ref<PlayerManager> manager;
    engine::Ref<engine::AudioSource> Source;
    float masterVolume = 1.f;
    toolkit::RangeF stepsDelay;
    std::vector<SFXParams> samples;
    bool OnPlay = false;
    float nextStep = 0.f;  // game time of the next step, while OnPlay
};

} // namespace game
