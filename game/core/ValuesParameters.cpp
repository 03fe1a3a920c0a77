/*
 * Registers ValuesParameters as a component with toolkit::MonoValues as its base.
 */
#include "game/core/ValuesParameters.h"

#include "engine/data/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(ValuesParameters, toolkit::MonoValues);

} // namespace game
