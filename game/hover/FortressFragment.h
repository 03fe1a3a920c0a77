#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "game/hover/HoverObject.h"

namespace engine {
class FractureChunk;
}

namespace game {

// One chunk of a fortress as a hover object. While attached it is part of the kit's
// structure and no beam target; once it breaks away it is pushed outward, loses its
// chunk and becomes a fragment that the beam can grab and throw.
class FortressFragment : public HoverObject {
public:
    using FragmentUpdate = std::function<void()>;

    // Island registration
    void ConnectToIsland() override;
    void RemoveFromIsland() override;

    // Per-kind values
    bool availableOnStart() const override { return false; }
    bool vanishOnAvailable() const override { return true; }
    const CustomHover& customPs() const override;
    std::string hoverLayer() const override { return "HoverFragment"; }
    std::string activeLayer() const override { return "Fragment"; }
    void LoadElements() override;

    // Breaking away
    void FragmentDetached();  // once; later calls change nothing
    void AddExitForce();

    float exitForce() const;  // ValuesParameters.fragExitForce
    engine::Rigidbody* rigbody() const;

    engine::Event<> WasDetached;  // raised once, when the fragment breaks away
    engine::Ref<engine::FractureChunk> Chunk;
    bool IsDetached = false;
};

} // namespace game
