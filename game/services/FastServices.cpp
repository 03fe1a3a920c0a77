// The Fast shortcuts that belong to the services: the player's data, sounds, slow motion.
#include "game/core/Fast.h"
#include "game/services/GameData.h"
#include "game/services/SlowMotion.h"
#include "game/services/SoundsManager.h"

namespace game {

GameData* Fast::data() { return GameData::Instance; }
SoundsManager* Fast::sounds() { return SoundsManager::Instance; }
SlowMotion* Fast::slowMo() { return SlowMotion::Instance; }

int Fast::Level() { return GameData::Instance ? GameData::Instance->Level() : 1; }

} // namespace game
