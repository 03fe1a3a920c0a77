#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/fracture/ChunkGraph.h"

namespace engine {

class FractureChunk;
class FractureListener;

// A pre-fractured object: the chunks below it, which hold on to the neighbours they
// touch (connections are worked out from the chunks' collider boxes when the object
// is created), and the support chunks that anchor them.
//
// Detach breaks one chunk away: it leaves the hierarchy, its body turns dynamic, its
// connections go, the detach notification runs; with the structure check, every chunk
// that no longer reaches a support chunk breaks away too. A chunk broken by a blow flies
// off with the blow's impulse. Chunks on `lockedLayer` are
// never detached, so an object can be made unbreakable by putting it on that layer.
class FracturedObject : public Component {
public:
    float impactThreshold = 4.f;        // impulse (mass × speed) that breaks a chunk
    float connectionTolerance = 0.05f;  // gap between collider boxes that still counts as touching
    std::string lockedLayer = "Inactive";

    // Detach notification (also sent to the FractureListener on this object, if any).
    Event<FractureChunk&> ChunkDetached;

    const std::vector<Ref<FractureChunk>>& chunks() const { return chunks_; }
    const ChunkGraph& graph() const { return graph_; }
    // The first component on this object that listens for detaches, or none.
    FractureListener* listener() const;
    int AttachedCount() const { return graph_.AttachedCount(); }

    // False when the chunk is not ours, already detached, or locked.
    bool Detach(FractureChunk* chunk, bool checkStructure);
    // Breaks away every attached chunk that lost its support; returns how many.
    int CheckStructure();
    // Re-reads the chunks and their connections (after the game changed supports,
    // for instance).
    void Rebuild();

    void Awake() override;

    template <class V>
    void Fields(V& v) {
        v("impactThreshold", impactThreshold);
        v("connectionTolerance", connectionTolerance);
        v("lockedLayer", lockedLayer);
    }

private:
    friend class FractureChunk;
    void OnImpact(FractureChunk& chunk, const Collision& collision);
    bool DetachOne(FractureChunk& chunk);

    std::vector<Ref<FractureChunk>> chunks_;
    ChunkGraph graph_;
};

} // namespace engine
