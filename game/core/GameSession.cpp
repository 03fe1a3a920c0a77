/*
 * Defines the game's shared events and turns the 1-based island number into an entry of Islands.
 */
#include "game/core/GameSession.h"

namespace game {

engine::WorldEvent<> GameSession::SceneEnded;
engine::WorldEvent<> GameSession::SceneLoaded;
engine::WorldEvent<> GameSession::GameUpdated;
engine::WorldEvent<> GameSession::GameCleaned;
engine::WorldEvent<> GameSession::LevelLoaded;
engine::WorldEvent<> GameSession::LevelFailed;
engine::WorldEvent<> GameSession::LevelFinished;
engine::WorldEvent<> GameSession::LevelUnplayable;

IslandManager* GameSession::CurrentIsland() const {
    // With three islands, 1 to 3 map to indices 0 to 2; an empty list gives null throughout.
    if (IslandNumber < 1 || IslandNumber > static_cast<int>(Islands.size())) return nullptr;
    return Islands[IslandNumber - 1].get();
}

} // namespace game
