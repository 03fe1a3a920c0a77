#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/fracture/FractureListener.h"
#include "toolkit/core/MonoValues.h"

namespace engine {
class FracturedObject;
class FractureChunk;
} // namespace engine

namespace game {

class FortressFragment;

// An island's fortress: one fractured object whose chunks turn into fortress fragments
// when they break away. Unbreakable (on the layer "Inactive") until the island's last
// wave makes it active. Sits on the same object as the kit's fractured object, which
// tells it of every chunk that breaks away.
class MainFortress : public toolkit::MonoValues, public engine::FractureListener {
public:
    // Engine hooks
    void Awake() override;
    void Start() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    // Breakable or not
    void MakeActive();    // the whole hierarchy on "Fortress"
    void MakeInactive();  // the whole hierarchy on "Inactive"

    // From the kit, once per chunk that broke away
    void ChunkDetached(engine::SceneObject& chunk) override { FragmentDetached(chunk); }
    void FragmentDetached(engine::SceneObject& chunk);
    void Clean() {}

    // What is left of it
    std::vector<engine::FractureChunk*> ConnectedChunks() const;  // a new list
    float Integrity() const;  // attached chunks / TotalChunks

    // The attached chunk to break first, seen from `eye` looking along `facing`: on the
    // front face, low down and near the middle, where a blow brings down what stands on
    // it. Only chunks whose position `aimable` accepts (all, when it is empty); null
    // when none is left.
    engine::FractureChunk* MarkChunk(const engine::Vector3& eye, const engine::Vector3& facing,
                                     const std::function<bool(const engine::Vector3&)>& aimable = {}) const;

    int TotalChunks = 0;
    engine::Ref<engine::FracturedObject> Fractured;
    std::vector<engine::Ref<engine::FractureChunk>> Chunks;
    std::vector<engine::Ref<FortressFragment>> Fragments;

    // A chunk whose collider box reaches this close to the fortress's foot anchors it.
    static constexpr float kSupportHeight = 0.2f;

private:
    void MarkSupports();
};

} // namespace game
