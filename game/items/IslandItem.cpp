/*
 * Ties an item to its island: Awake finds the island, Start joins its lists and OnDestroy leaves
 * them, so the connecting methods must cope with a null MainIsland.
 */
#include "game/items/IslandItem.h"

#include "engine/data/ComponentRegistry.h"
#include "game/items/Island.h"
#include "game/items/ItemRemove.h"
#include "toolkit/ext/GameObjectExt.h"

namespace game {

SKY_ABSTRACT_COMPONENT(IslandItem, toolkit::MonoValues);

namespace {
constexpr const char* kIslandTag = "Island";
} // namespace

void IslandItem::Awake() {
    LoadElements();
    FindIsland();
}

void IslandItem::Start() { ConnectToIsland(); }

void IslandItem::OnDestroy() { RemoveFromIsland(); }

void IslandItem::LoadElements() { Remove.Reset(toolkit::GameObjectExt::GetOrAdd<ItemRemove>(&gameObject())); }

// The search starts at the object itself and ends at the nearest one tagged as an island, even if
// that carries no Island component.
void IslandItem::FindIsland() {
    MainIsland.Reset();
    for (engine::SceneObject* o = &gameObject(); o; o = o->parent()) {
        if (!o->CompareTag(kIslandTag)) continue;
        MainIsland.Reset(o->GetComponent<Island>());
        return;
    }
}

void IslandItem::WipeOut() {
    if (Remove) Remove->WipeOut();
}

bool IslandItem::onRemove() const { return Remove && Remove->OnRemove; }

} // namespace game
