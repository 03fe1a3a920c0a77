#include "game/flow/GameInteractions.h"

#include "engine/data/ComponentRegistry.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"

namespace game {

SKY_COMPONENT(GameInteractions, toolkit::MonoValues);

void GameInteractions::Awake() { GameManager::GameCleaned.Add(this, &GameInteractions::Clean); }

void GameInteractions::OnDestroy() { GameManager::GameCleaned.Remove(this, &GameInteractions::Clean); }

GameManager* GameInteractions::manager() const { return Fast::gameMgr(); }

void GameInteractions::Clean() {}

} // namespace game
