/*
 * Registers GameElements as a component, with toolkit::MonoValues given as its base.
 */
#include "game/flow/GameElements.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"

namespace game {

SKY_COMPONENT(GameElements, toolkit::MonoValues);

} // namespace game
