#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class HoverObject;
class ArcherManager;
class PikemanManager;
class PropManager;
class ArrowManager;
class FortressFragment;
class PropSpawn;

// An island as its items and the subsystems below the islands see it: the lists each
// item joins (references only; items add and remove themselves, IslandItem), and what
// the player asks of the island in play. IslandManager (game/islands) is the island.
class Island : public engine::Component {
public:
    // The runner has reached the stop of the next fight.
    virtual void WaveReached() = 0;
    // The standing enemy of the wave in play whose body is nearest `from`; null for none.
    virtual HoverObject* NearestStanding(const engine::Vector3& from) const = 0;
    // The waves its enemies make, by their wave numbers: one stop each on the path.
    virtual int WaveCount() const = 0;

    std::vector<engine::Ref<ArcherManager>> Archers;
    std::vector<engine::Ref<PikemanManager>> Pikemans;
    std::vector<engine::Ref<PropManager>> Props;
    std::vector<engine::Ref<ArrowManager>> Arrows;
    std::vector<engine::Ref<FortressFragment>> Fragments;
    std::vector<engine::Ref<PropSpawn>> Spawns;
};

} // namespace game
