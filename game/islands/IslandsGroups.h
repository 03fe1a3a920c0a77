#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/core/Service.h"

namespace game {

class IslandManager;

// Sits on the object that holds a level's islands and, when the level has loaded,
// appends them to the game manager's list in the order of their numbers.
class IslandsGroups : public Service<IslandsGroups> {
public:
    // Engine hooks
    void Awake() override;

    // Handler of GameSession::LevelLoaded.
    void LoadIslands();

    // The game manager's islands and its current one (null without a game manager or
    // outside the list).
    const std::vector<engine::Ref<IslandManager>>* islands() const;
    IslandManager* current() const;

private:
    engine::Subscription levelLoaded_;
};

} // namespace game
