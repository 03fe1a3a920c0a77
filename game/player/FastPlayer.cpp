// The Fast shortcuts that belong to the player's side: the level's path, and the player
// as a placed object.
#include "game/core/Fast.h"
#include "game/player/PathManager.h"
#include "game/player/PlayerManager.h"

namespace game {

PathManager* Fast::path() { return PathManager::Instance; }

const toolkit::MonoValues* Fast::playerRoot() { return player(); }

} // namespace game
