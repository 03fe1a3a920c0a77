#pragma once
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/TweenHandle.h"
#include "game/items/Island.h"

namespace game {

class IslandCheck;
class IslandRoad;
class MainFortress;
class IslandItem;
class EnemyManager;

// One island of the level: everything below it registers here. When the game manager
// makes it current it forms the waves from its enemies' wave numbers, sends the
// character to the first fight, plays one wave at a time, and after the last one
// breaks the fortress apart, hands over to the next island and removes its items.
class IslandManager : public Island {
public:
    // Engine hooks
    void Awake() override;
    void OnDestroy() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;
    static void Operations(engine::OperationTable<IslandManager>& ops);

    // The wave cycle
    void ActivateIsland();  // by name, from the game manager ("ActivateIsland")
    void FormEnemiesWaves();
    void MoveToWave(bool toWave);
    void WaveReached() override;
    void PlayWave();
    void WavePassed();
    void WaveEnded();
    void DemolishAndClean();
    void CleanIsland();
    void TotalClean();

    // Numbers
    int Number = 0;  // from the object's name: "Island_3" is 3
    int Index() const { return Number - 1; }
    int CurrentWave = 0;
    int MaxWaves() const { return static_cast<int>(EnemiesWaves.size()); }
    bool IsLastWave() const { return CurrentWave == MaxWaves() - 1; }
    bool OnPlaying = false;

    // What belongs to the island (references only; items add and remove themselves to
    // the lists of Island)
    engine::Ref<IslandRoad> Road;
    engine::Ref<MainFortress> Fortress;
    std::vector<std::vector<engine::Ref<EnemyManager>>> EnemiesWaves;

    // Made afresh on every read; the caller owns the list.
    std::vector<EnemyManager*> Enemies() const;      // archers, then pikemen
    std::vector<HoverObject*> NonEnemies() const;    // props, arrows, fragments
    std::vector<HoverObject*> Hovers() const;        // enemies, then the rest
    std::vector<IslandItem*> AllItems() const;
    // The waves the enemies below `island` will make, as FormEnemiesWaves forms them from
    // the registered ones: wave numbers 1, 2, 3... up to the first one missing.
    static std::vector<std::vector<EnemyManager*>> WavesIn(const engine::SceneObject& island);

    // What the player asks of the island in play
    HoverObject* NearestStanding(const engine::Vector3& from) const override;  // IslandCheck's
    int WaveCount() const override { return static_cast<int>(WavesIn(gameObject()).size()); }

    // Speed given to every chunk still attached when the island is demolished.
    static constexpr float kDemolishSpeed = 30.f;
    // Unscaled seconds from the demolition to the clean-up.
    static constexpr float kCleanDelay = 1.f;

    // "Island_3" -> 3; false for a name without "_" or whose second piece is no integer.
    static bool ParseNumber(const std::string& name, int& number);

private:
    engine::Ref<IslandCheck> check;
    engine::TweenHandle cleanTw;
};

} // namespace game
