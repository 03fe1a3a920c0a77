/*
 * Registers HoverParameters as a component with toolkit::MonoValues as its base.
 */
#include "game/core/HoverParameters.h"

#include "engine/data/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(HoverParameters, toolkit::MonoValues);

} // namespace game
