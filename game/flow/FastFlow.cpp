// The Fast shortcuts that belong to the flow: its services, and the level's state as
// the game manager keeps it.
#include "game/core/Fast.h"
#include "game/flow/GameBlack.h"
#include "game/flow/GameCalculations.h"
#include "game/flow/GameColors.h"
#include "game/flow/GameElements.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameMaster.h"
#include "game/flow/LevelManager.h"

namespace game {

// Each service shortcut hands back the current Instance, which is null while no such service is
// published, so callers test the result.
GameMaster* Fast::master() { return GameMaster::Instance; }
GameManager* Fast::gameMgr() { return GameManager::Instance; }
// The same object as gameMgr(), seen through its GameSession base, so subsystems can report a
// failure without knowing GameManager.
GameSession* Fast::game() { return GameManager::Instance; }
LevelManager* Fast::levelMgr() { return LevelManager::Instance; }
GameCalculations* Fast::calcs() { return GameCalculations::Instance; }
GameElements* Fast::gameElms() { return GameElements::Instance; }
GameColors* Fast::colors() { return GameColors::Instance; }
GameBlack* Fast::black() { return GameBlack::Instance; }

// Null when either the manager or its player is absent.
PlayerManager* Fast::player() { return GameManager::Instance ? GameManager::Instance->Player.get() : nullptr; }

// Without a manager all four state queries are false, so a false GamePlaying() does not imply that
// GameInactive() is true.
bool Fast::GameInactive() { return GameManager::Instance && GameManager::Instance->IsInactive(); }
bool Fast::GamePlaying() { return GameManager::Instance && GameManager::Instance->IsPlaying(); }
bool Fast::GameFailed() { return GameManager::Instance && GameManager::Instance->IsFailed(); }
bool Fast::GameFinished() { return GameManager::Instance && GameManager::Instance->IsFinished(); }

} // namespace game
