/*
 * Registers HandPivot, which adds nothing to its base class.
 */
#include "game/player/HandPivot.h"

#include "engine/data/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(HandPivot, toolkit::MonoValues);

} // namespace game
