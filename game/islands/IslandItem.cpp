// Skeleton: the islands developer replaces this with the real island item.
#include "game/islands/IslandItem.h"

#include "engine/core/ComponentRegistry.h"
#include "game/islands/ItemRemove.h"

namespace game {

SKY_ABSTRACT_COMPONENT(IslandItem, toolkit::MonoValues);

void IslandItem::Awake() {}
void IslandItem::Start() {}
void IslandItem::OnDestroy() {}
void IslandItem::LoadElements() {}
void IslandItem::FindIsland() {}
void IslandItem::WipeOut() {}
bool IslandItem::onRemove() const { return Remove && Remove->OnRemove; }

} // namespace game
