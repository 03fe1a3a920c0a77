#include "game/player/PathManager.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/core/ObjectWorld.h"
#include "game/enemies/EnemyManager.h"
#include "game/islands/IslandManager.h"

namespace game {

SKY_COMPONENT(PathManager, toolkit::MonoValues);

void PathManager::Awake() {
    Service::Awake();
    SplineComp.Reset(GetComponent<engine::SplineComputer>());
}

namespace {
// The waves an island will form: wave numbers 1, 2, 3... up to the first one missing.
int WavesOf(const engine::SceneObject& island) {
    std::vector<EnemyManager*> enemies;
    island.GetComponentsInChildren(enemies);
    int waves = 0;
    while (std::any_of(enemies.begin(), enemies.end(), [&](const EnemyManager* e) { return e->waveNumber == waves + 1; }))
        ++waves;
    return waves;
}
} // namespace

void PathManager::ConfigurationFaults(std::vector<std::string>& faults) const {
    const auto* spline = GetComponent<engine::SplineComputer>();
    if (!spline) {
        faults.push_back("no SplineComputer on the path object");
        return;
    }
    // One stop per wave of every island, in the order they are played. A stage without
    // islands (a test of the runner alone) has no waves to match.
    int islands = 0, waves = 0;
    for (const engine::SceneObject* obj : world().AllObjects())
        if (obj->GetComponent<IslandManager>()) {
            ++islands;
            waves += WavesOf(*obj);
        }
    if (islands == 0) return;
    const auto& groups = spline->triggerGroups();
    const size_t stops = groups.empty() ? 0 : groups.front().triggers.size();
    if (stops != static_cast<size_t>(waves))
        faults.push_back("triggerGroups: the path has " + std::to_string(stops) + " stop(s) but its islands have " +
                         std::to_string(waves) + " wave(s); it needs one stop per wave");
    for (size_t i = 1; i < stops; ++i)
        if (groups.front().triggers[i].position <= groups.front().triggers[i - 1].position)
            faults.push_back("triggerGroups: stop " + std::to_string(i + 1) + " does not lie after stop " + std::to_string(i));
}

} // namespace game
