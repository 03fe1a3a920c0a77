/*
 * Registers the component so that objects can carry it; it adds no behaviour.
 */
#include "game/flow/DataCollection.h"

#include "engine/data/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(DataCollection, toolkit::MonoValues);

} // namespace game
