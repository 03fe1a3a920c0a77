/*
 * Finds the end of a wave by comparing this call's playing state with the previous call's, so each
 * user needs a watcher of its own.
 */
#include "game/hud/WaveWatch.h"

#include "game/flow/GameManager.h"
#include "game/islands/IslandManager.h"

namespace game {

bool WaveWatch::Update(const GameManager& gm, Ended& ended) {
    island_ = gm.IsPlaying() ? gm.CurrentIsland() : nullptr;
    const bool playing = island_ && island_->OnPlaying;
    const bool justEnded = wasPlaying_ && !playing;
    // Written only when a wave has ended; otherwise the caller's value stays untouched.
    if (justEnded) ended = last_;
    if (playing) {
        last_.fortress = island_->IsLastWave() && island_->Fortress.get();
        last_.final = island_->IsLastWave() && gm.IslandNumber >= static_cast<int>(gm.Islands.size());
    }
    wasPlaying_ = playing;
    return justEnded;
}

} // namespace game
