// Skeleton: the islands developer replaces this with the real removal.
#include "game/islands/ItemRemove.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(ItemRemove, engine::Component);

void ItemRemove::WipeOut() {}

} // namespace game
