#pragma once
#include "engine/core/Object.h"
#include "toolkit/core/MonoValues.h"

namespace game {

class Island;
class ItemRemove;

// Everything that belongs to an island: it finds its island (the first ancestor tagged
// "Island") when it is created, registers before its first frame and unregisters when
// it is destroyed. Each kind says which list of the island it joins.
class IslandItem : public toolkit::MonoValues {
public:
    // Engine hooks: creation, before the first frame, destruction.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Registration with the island, per kind.
    virtual void ConnectToIsland() = 0;
    virtual void RemoveFromIsland() = 0;

    // The island item's own set-up steps.
    void LoadElements();  // Remove := the ItemRemove here, added when missing
    void FindIsland();    // MainIsland := the island of the first ancestor tagged "Island"
    void WipeOut();       // shrink away and destroy (Remove.WipeOut)

    bool onRemove() const;

    engine::Ref<ItemRemove> Remove;
    engine::Ref<Island> MainIsland;
};

} // namespace game
