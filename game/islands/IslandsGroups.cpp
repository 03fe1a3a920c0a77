#include "game/islands/IslandsGroups.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"
#include "game/islands/IslandManager.h"
#include "toolkit/ext/GameObjectExt.h"

namespace game {

SKY_COMPONENT(IslandsGroups, toolkit::MonoValues);

IslandsGroups* Fast::groups() { return IslandsGroups::Instance; }

void IslandsGroups::Awake() {
    Service::Awake();
    GameManager::LevelLoaded.Add(this, &IslandsGroups::LoadIslands);
}

void IslandsGroups::OnDestroy() {
    Service::OnDestroy();
    GameManager::LevelLoaded.Remove(this, &IslandsGroups::LoadIslands);
}

void IslandsGroups::LoadIslands() {
    GameManager* manager = GameManager::Instance;
    if (!manager) return;
    std::vector<IslandManager*> found = toolkit::GameObjectExt::FindInHierarchy<IslandManager>(&gameObject());
    std::stable_sort(found.begin(), found.end(),
                     [](const IslandManager* a, const IslandManager* b) { return a->Number < b->Number; });
    for (IslandManager* island : found) manager->Islands.emplace_back(island);
}

const std::vector<engine::Ref<IslandManager>>* IslandsGroups::islands() const {
    return GameManager::Instance ? &GameManager::Instance->Islands : nullptr;
}

IslandManager* IslandsGroups::current() const {
    return GameManager::Instance ? GameManager::Instance->CurrentIsland() : nullptr;
}

} // namespace game
