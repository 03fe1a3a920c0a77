/*
 * Turns an island's playing flag into a one-time report that a wave has ended. Each Update
 * compares the playing state with that of the call before, and while a wave runs it keeps
 * refreshing last_, which is handed out on the call where play stops. It has to run every frame,
 * since contact with the runner is only sampled at each call.
 */
#include "game/hud/WaveWatch.h"

#include "engine/physics/Rigidbody.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/PikemanManager.h"
#include "game/core/GameSession.h"
#include "game/islands/IslandManager.h"
#include "game/player/PlayerManager.h"

namespace game {

bool WaveWatch::Update(const GameSession& gm, Ended& ended) {
    island_ = gm.IsPlaying() ? gm.CurrentIsland() : nullptr;
    const bool playing = island_ && island_->OnPlaying;
    const bool justEnded = wasPlaying_ && !playing;
    if (justEnded) ended = last_;
    // Cleared as a wave starts and latched from then on, so one touch early in the wave still
    // counts at its end.
    if (playing && !wasPlaying_) last_.reached = false;
    if (playing) {
        last_.reached = last_.reached || Reached(gm, *island_);
        last_.fortress = island_->IsLastWave() && island_->Fortress.get();
        last_.final = island_->IsLastWave() && gm.IslandNumber >= static_cast<int>(gm.Islands.size());
    }
    wasPlaying_ = playing;
    return justEnded;
}

bool WaveWatch::Reached(const GameSession& gm, const IslandManager& island) {
    const PlayerManager* player = gm.Player.get();
    if (!player) return false;
    const engine::Vector3 me = player->Position() + engine::Vector3(0.f, 1.f, 0.f);
    for (const auto& ref : island.Arrows) {
        const ArrowManager* a = ref.get();
        const engine::Rigidbody* rb = a ? a->rigbody() : nullptr;
        // Flying at the runner: shot, and neither held nor flung back by the beam.
        if (!rb || rb->isKinematic() || a->IsHovering() || a->onPush()) continue;
        if (glm::distance(a->transform().position(), me) < kArrowReach) return true;
    }
    for (const auto& ref : island.Pikemans) {
        const PikemanManager* p = ref.get();
        if (!p || p->IsFailed || !p->IsActivated) continue;
        engine::Vector3 d = p->transform().position() - player->Position();
        // Height is ignored here, unlike the arrow test above, which measures in full 3D.
        d.y = 0.f;
        if (glm::length(d) < kPikeReach) return true;
    }
    return false;
}

} // namespace game
