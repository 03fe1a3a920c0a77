/*
 * Registers the palette service, which adds nothing of its own to Service.
 */
#include "game/flow/GameColors.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"

namespace game {

SKY_COMPONENT(GameColors, toolkit::MonoValues);

} // namespace game
