/*
 * Reaches the game manager through Fast on each call, so no pointer is kept.
 */
#include "game/flow/GameCalculations.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "game/core/Fast.h"

namespace game {

SKY_COMPONENT(GameCalculations, toolkit::MonoValues);

GameManager* GameCalculations::manager() const { return Fast::gameMgr(); }

} // namespace game
