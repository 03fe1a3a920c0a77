/*
 * Gathers the islands below this object when a level has loaded and hands them to the game
 * session, which holds the list that islands() and current() read back.
 */
#include "game/islands/IslandsGroups.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "game/islands/IslandManager.h"
#include "toolkit/ext/GameObjectExt.h"

namespace game {

SKY_COMPONENT(IslandsGroups, toolkit::MonoValues);

void IslandsGroups::Awake() {
    Service::Awake();
    levelLoaded_ = GameSession::LevelLoaded.Subscribe(this, &IslandsGroups::LoadIslands);
}

void IslandsGroups::LoadIslands() {
    GameSession* manager = Fast::game();
    if (!manager) return;
    std::vector<IslandManager*> found = toolkit::GameObjectExt::FindInHierarchy<IslandManager>(&gameObject());
    // The sort is stable, so islands that share a Number keep the order the hierarchy search gave
    // them.
    std::stable_sort(found.begin(), found.end(),
                     [](const IslandManager* a, const IslandManager* b) { return a->Number < b->Number; });
    // Appended behind whatever the list already holds; only the islands found here are sorted.
    for (IslandManager* island : found) manager->Islands.emplace_back(island);
}

const std::vector<engine::Ref<IslandManager>>* IslandsGroups::islands() const {
    return Fast::game() ? &Fast::game()->Islands : nullptr;
}

IslandManager* IslandsGroups::current() const {
    return Fast::game() ? Fast::game()->CurrentIsland() : nullptr;
}

} // namespace game
