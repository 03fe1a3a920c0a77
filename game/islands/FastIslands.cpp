// The Fast shortcuts that belong to the islands: the level's group of islands, and the
// island in play.
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "game/islands/IslandManager.h"
#include "game/islands/IslandsGroups.h"

namespace game {

IslandsGroups* Fast::groups() { return IslandsGroups::Instance; }

Island* Fast::island() {
    const GameSession* game = Fast::game();
    return game ? game->CurrentIsland() : nullptr;
}

} // namespace game
