#include "game/flow/DataCollection.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(DataCollection, toolkit::MonoValues);

} // namespace game
