/*
 * Decides each frame whether the island's current wave is over, and answers what still stands in
 * its way. Update first compares the count of standing enemies with the previous frame's to catch
 * the last knock-down; then, with the beam off, CheckWave may call WavePassed on the IslandManager
 * of the same object, which changes the wave state. An enemy that has failed or no longer exists
 * counts as down.
 */
#include "game/islands/IslandCheck.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "game/enemies/EnemyManager.h"
#include "game/core/Fast.h"
#include "game/core/GameParameters.h"
#include "game/services/SlowMotion.h"
#include "game/core/ValuesParameters.h"
#include "game/islands/IslandManager.h"
#include "game/islands/MainFortress.h"
#include "game/player/HandManager.h"
#include "game/player/PlayerManager.h"

namespace game {

SKY_COMPONENT(IslandCheck, toolkit::MonoValues);

void IslandCheck::Awake() { manager.Reset(GetComponent<IslandManager>()); }

void IslandCheck::Update() {
    IslandManager* island = manager.get();
    if (!island) return;
    // The blow that knocks down a wave's last enemy gets a hit-stop.
    const int standing = StandingEnemies();
    // With 2 standing last frame and 0 now this triggers; on the next frame the earlier count is 0
    // as well, so it does not repeat. The wave comparison rejects a count carried over from
    // another wave.
    if (island->OnPlaying && island->CurrentWave == waveBefore_ && standingBefore_ > 0 && standing == 0)
        if (SlowMotion* slow = Fast::slowMo()) slow->MakeBlowSlowMo(slow->lastKnockSlow);
    // Stored before CheckWave, which may advance CurrentWave: both values must describe the wave
    // that was just counted.
    standingBefore_ = standing;
    waveBefore_ = island->OnPlaying ? island->CurrentWave : -1;
    if (island->OnPlaying && !BeamShown()) CheckWave();
}

void IslandCheck::CheckWave() {
    // IsWaveCleared is true only with a live manager, so the pointer needs no test of its own
    // here.
    if (IsWaveCleared()) manager->WavePassed();
}

bool IslandCheck::IsWaveCleared() const {
    const IslandManager* island = manager.get();
    if (!island || island->CurrentWave < 0 || island->CurrentWave >= island->MaxWaves()) return false;
    for (const auto& enemy : island->EnemiesWaves[static_cast<size_t>(island->CurrentWave)])
        if (const EnemyManager* e = enemy.get(); e && !e->IsFailed) return false;
    if (!island->IsLastWave()) return true;
    // Without a fortress, or with one that had no chunks, there is nothing left to break.
    const MainFortress* f = fortress();
    if (!f || f->TotalChunks <= 0) return true;
    return f->Integrity() <= steadiness();
}

int IslandCheck::StandingEnemies() const {
    const IslandManager* island = manager.get();
    if (!island || !island->OnPlaying || island->CurrentWave < 0 || island->CurrentWave >= island->MaxWaves()) return 0;
    int standing = 0;
    for (const auto& enemy : island->EnemiesWaves[static_cast<size_t>(island->CurrentWave)])
        if (const EnemyManager* e = enemy.get(); e && !e->IsFailed) ++standing;
    return standing;
}

EnemyManager* IslandCheck::NearestStanding(const engine::Vector3& from) const {
    const IslandManager* island = manager.get();
    if (!island || !island->OnPlaying || island->CurrentWave < 0 || island->CurrentWave >= island->MaxWaves()) return nullptr;
    EnemyManager* nearest = nullptr;
    float best = 0.f;
    for (const auto& ref : island->EnemiesWaves[static_cast<size_t>(island->CurrentWave)]) {
        EnemyManager* e = ref.get();
        if (!e || e->IsFailed) continue;
        const float d = glm::distance(e->BodyPosition(), from);
        // The first candidate is taken whatever its distance, since best means nothing until then;
        // on a tie the earlier enemy stays.
        if (!nearest || d < best) {
            best = d;
            nearest = e;
        }
    }
    return nearest;
}

int IslandCheck::ChunksToBreak() const {
    const IslandManager* island = manager.get();
    const MainFortress* f = fortress();
    if (!island || !island->OnPlaying || !island->IsLastWave() || !f || f->TotalChunks <= 0) return 0;
    // The island passes at Integrity <= steadiness, that is at this many attached chunks.
    const int allowed = static_cast<int>(std::floor(steadiness() * static_cast<float>(f->TotalChunks) + 1e-4f));
    return std::max(0, static_cast<int>(f->ConnectedChunks().size()) - allowed);
}

float IslandCheck::steadiness() const {
    const GameParameters* params = Fast::gameParams();
    const ValuesParameters* values = params ? params->Values() : nullptr;
    return values ? values->fortressSteadiness : 0.f;
}

MainFortress* IslandCheck::fortress() const { return manager ? manager->Fortress.get() : nullptr; }

const std::vector<std::vector<engine::Ref<EnemyManager>>>* IslandCheck::waves() const {
    return manager ? &manager->EnemiesWaves : nullptr;
}

bool IslandCheck::BeamShown() {
    const PlayerManager* player = Fast::player();
    const HandManager* hand = player ? player->Hand() : nullptr;
    // Without a player or a hand the beam counts as off, so waves can still end.
    return hand && hand->onBeam();
}

} // namespace game
