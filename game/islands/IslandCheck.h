#pragma once
#include <vector>

#include "engine/core/Math.h"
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

    // What still stands in the way of the wave in play (nothing when none is in play).
    int StandingEnemies() const;
    // Attached chunks that must still break away before the island can end: above 0
    // only on the last wave.
    int ChunksToBreak() const;
    // The standing enemy of the wave in play whose body is nearest `from`; null for none.
    EnemyManager* NearestStanding(const engine::Vector3& from) const;
    // Every enemy of the wave is down and only the fortress holds the way.
    bool OnlyFortressLeft() const { return StandingEnemies() == 0 && ChunksToBreak() > 0; }

    float steadiness() const;  // ValuesParameters.fortressSteadiness; 0 without parameters
    MainFortress* fortress() const;
    const std::vector<std::vector<engine::Ref<EnemyManager>>>* waves() const;

private:
    static bool BeamShown();

    engine::Ref<IslandManager> manager;
    // The wave's standing enemies last frame, to see its last knock-down.
    int standingBefore_ = 0;
    int waveBefore_ = -1;
};

} // namespace game
