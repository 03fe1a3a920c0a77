#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/TemplateRef.h"
#include "game/islands/IslandItem.h"

namespace engine {
class SceneObject;
}

namespace game {

// Keeps an island stocked with props: whenever the small sphere at the spawner has been
// free of props for `spawnDelay` seconds, a new prop is made above it.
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
    }

    engine::TemplateRef propPrb;
    float spawnHeight = 0.f;
    float checkRadius = 0.f;
    float spawnDelay = 0.f;

private:
    std::optional<float> lastTime;  // first free frame since the last spawn
    mutable std::optional<uint32_t> propMask_;  // the layer "Prop", looked up once
    bool boundTold_ = false;
};

} // namespace game
