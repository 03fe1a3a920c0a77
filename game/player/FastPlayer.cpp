// The Fast shortcut that belongs to the player's side: the level's path.
#include "game/core/Fast.h"
#include "game/player/PathManager.h"

namespace game {

PathManager* Fast::path() { return PathManager::Instance; }

} // namespace game
