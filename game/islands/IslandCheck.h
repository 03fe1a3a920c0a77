#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "toolkit/core/MonoValues.h"

namespace game {

class IslandManager;
class MainFortress;
class EnemyManager;

// The per-frame test of whether the island's current wave is cleared. It runs only
// while a wave is in play and the beam is off, so a wave never ends under the beam.
class IslandCheck : public toolkit::MonoValues {
public:
    // Engine hooks
    void Awake() override;
    void Update() override;

    // One test of the current wave; WavePassed when it is cleared.
    void CheckWave();
    // Every enemy of the current wave is down and, on the last wave, enough of the
    // fortress is gone.
    bool IsWaveCleared() const;

    float steadiness() const;  // ValuesParameters.fortressSteadiness; 0 without parameters
    MainFortress* fortress() const;
    const std::vector<std::vector<engine::Ref<EnemyManager>>>* waves() const;

private:
    static bool BeamShown();

    engine::Ref<IslandManager> manager;
};

} // namespace game
