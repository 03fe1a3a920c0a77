#include "game/flow/LevelManager.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/world/World.h"
#include "game/core/Fast.h"

namespace game {

SKY_COMPONENT(LevelManager, toolkit::MonoValues);

void LevelManager::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (cycle.start < 1 || cycle.end < cycle.start)
        faults.push_back("cycle must have 1 <= start <= end (" + std::to_string(cycle.start) + ", " +
                         std::to_string(cycle.end) + ")");
}

int32_t LevelManager::GetSceneNumber() const { return SceneNumberOf(Fast::Level()); }

int32_t LevelManager::SceneNumberOf(int32_t level) const {
    const int32_t s = cycle.start, e = cycle.end;
    // A broken store may hold a level below 1: play the first scene.
    if (level < 1) return 1;
    if (level <= e) return level;
    // A cycle outside the data model stops cycling: the last scene repeats, or, with no
    // last scene at all, each level names its own.
    if (e < 1) return level;
    if (s < 1 || s > e) return e;
    return s + (level - 1 - e) % (e - s + 1);
}

std::string LevelManager::LoadLevel() {
    std::string scene = kScenePrefix + std::to_string(GetSceneNumber());
    engine::World::Of(*this).RequestLoad(scene);
    return scene;
}

} // namespace game
