#include "game/core/GameSession.h"

namespace game {

engine::StaticEvent<> GameSession::SceneEnded;
engine::StaticEvent<> GameSession::SceneLoaded;
engine::StaticEvent<> GameSession::GameUpdated;
engine::StaticEvent<> GameSession::GameCleaned;
engine::StaticEvent<> GameSession::LevelLoaded;
engine::StaticEvent<> GameSession::LevelFailed;
engine::StaticEvent<> GameSession::LevelFinished;
engine::StaticEvent<> GameSession::LevelUnplayable;

IslandManager* GameSession::CurrentIsland() const {
    if (IslandNumber < 1 || IslandNumber > static_cast<int>(Islands.size())) return nullptr;
    return Islands[IslandNumber - 1].get();
}

} // namespace game
