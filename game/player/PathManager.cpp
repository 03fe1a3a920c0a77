/*
 * Finds the spline on the path object when the level starts, and checks that the path's stops fit
 * the waves of the islands.
 */
#include "game/player/PathManager.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/core/ObjectWorld.h"
#include "game/items/Island.h"

namespace game {

SKY_COMPONENT(PathManager, toolkit::MonoValues);

void PathManager::Awake() {
    // This override replaces the base hook, so the base has to be called by name.
    Service::Awake();
    SplineComp.Reset(GetComponent<engine::SplineComputer>());
}

void PathManager::ConfigurationFaults(std::vector<std::string>& faults) const {
    const auto* spline = GetComponent<engine::SplineComputer>();
    if (!spline) {
        faults.push_back("no SplineComputer on the path object");
        return;
    }
    // One stop per wave of every island, in the order they are played. A stage without
    // islands (a test of the runner alone) has no waves to match.
    int islands = 0, waves = 0;
    // Looks through the whole world, since islands are separate objects from the path.
    for (const engine::SceneObject* obj : world().AllObjects())
        if (const Island* island = obj->GetComponent<Island>()) {
            ++islands;
            waves += island->WaveCount();
        }
    if (islands == 0) return;
    const auto& groups = spline->triggerGroups();
    // Only the first trigger group is counted. Two islands with 3 and 2 waves need 5 stops in it.
    const size_t stops = groups.empty() ? 0 : groups.front().triggers.size();
    if (stops != static_cast<size_t>(waves))
        faults.push_back("triggerGroups: the path has " + std::to_string(stops) + " stop(s) but its islands have " +
                         std::to_string(waves) + " wave(s); it needs one stop per wave");
    // Positions must strictly rise, so two stops at the same place are a fault too. Messages count
    // from 1: i = 1 reports stop 2 against stop 1.
    for (size_t i = 1; i < stops; ++i)
        if (groups.front().triggers[i].position <= groups.front().triggers[i - 1].position)
            faults.push_back("triggerGroups: stop " + std::to_string(i + 1) + " does not lie after stop " + std::to_string(i));
}

} // namespace game
