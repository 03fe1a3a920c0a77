/*
 * Subscribes to the game's clean-up event on creation and holds the subscription as a member; the
 * handler itself has nothing to clean.
 */
#include "game/flow/GameInteractions.h"

#include "engine/data/ComponentRegistry.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"

namespace game {

SKY_COMPONENT(GameInteractions, toolkit::MonoValues);

void GameInteractions::Awake() { gameCleaned_ = GameManager::GameCleaned.Subscribe(this, &GameInteractions::Clean); }

GameManager* GameInteractions::manager() const { return Fast::gameMgr(); }

void GameInteractions::Clean() {}

} // namespace game
