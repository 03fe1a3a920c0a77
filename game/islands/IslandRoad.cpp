/*
 * Registers IslandRoad as a component and adds no behaviour.
 */
#include "game/islands/IslandRoad.h"

#include "engine/data/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(IslandRoad, toolkit::MonoValues);

} // namespace game
