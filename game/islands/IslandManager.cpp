// Skeleton: the islands developer replaces this with the real wave cycle.
#include "game/islands/IslandManager.h"

namespace game {

SKY_COMPONENT(IslandManager, engine::Component);

void IslandManager::Operations(engine::OperationTable<IslandManager>& ops) {
    ops.Add("ActivateIsland", &IslandManager::ActivateIsland);
}

void IslandManager::Awake() {}
void IslandManager::OnDestroy() {}
void IslandManager::ActivateIsland() {}
void IslandManager::FormEnemiesWaves() {}
void IslandManager::MoveToWave(bool) {}
void IslandManager::WaveReached() {}
void IslandManager::PlayWave() {}
void IslandManager::WavePassed() {}
void IslandManager::WaveEnded() {}
void IslandManager::DemolishAndClean() {}
void IslandManager::CleanIsland() {}
void IslandManager::TotalClean() {}
std::vector<EnemyManager*> IslandManager::Enemies() const { return {}; }
std::vector<HoverObject*> IslandManager::NonEnemies() const { return {}; }
std::vector<HoverObject*> IslandManager::Hovers() const { return {}; }
std::vector<IslandItem*> IslandManager::AllItems() const { return {}; }

} // namespace game
