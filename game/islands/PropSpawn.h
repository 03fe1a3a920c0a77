#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/TemplateRef.h"
#include "game/items/IslandItem.h"

namespace engine {
class SceneObject;
}

namespace game {

// Keeps an island stocked with props: whenever the small sphere at the spawner has been
// free of props for `spawnDelay` seconds, a new prop is made above it, once there is
// room for it there: no other prop (on the ground or held) and not the runner.
class PropSpawn : public IslandItem {
public:
    // Engine hooks
    void Start() override;  // registration, then the placeholder child goes
    void Update() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    // Island registration
    void ConnectToIsland() override;  // joins the island's Spawns
    void RemoveFromIsland() override;

    // Spawning
    bool CheckFreeSpace() const;
    // Nothing in the way of a new prop: no prop within `placeRadius` of where it appears,
    // and the runner not within `runnerRadius` of it across the ground.
    bool CanPlace() const;
    // The new prop, or null without a usable template or past the bound below.
    engine::SceneObject* MakeSpawn();

    // A template that spawns itself (directly, or through the templates it spawns) makes
    // spawners inside props inside spawners: whatever hangs below the outermost spawner of
    // such a chain counts against that one, and it stops at this many objects.
    static constexpr size_t kMaxObjectsBelow = 512;
    bool WithinBound();

    template <class V>
    void Fields(V& v) {
        v("propPrb", propPrb);
        v("spawnHeight", spawnHeight);
        v("checkRadius", checkRadius);
        v("spawnDelay", spawnDelay);
        v("placeRadius", placeRadius);
        v("runnerRadius", runnerRadius);
    }

    engine::TemplateRef propPrb;
    float spawnHeight = 0.f;
    float checkRadius = 0.f;
    float spawnDelay = 0.f;
    float placeRadius = 0.6f;   // about a prop's own size
    float runnerRadius = 1.2f;  // a prop's half width and the runner's

private:
    std::optional<float> lastTime;  // first free frame since the last spawn
    mutable std::optional<uint32_t> propMask_;  // the layer "Prop", looked up once
    bool boundTold_ = false;
    mutable std::optional<uint32_t> anyPropMask_;  // "Prop" and "HoverProp"
};

} // namespace game
