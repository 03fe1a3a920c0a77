#include "engine/fracture/FracturedObject.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/ProjectSettings.h"
#include "engine/fracture/FractureChunk.h"
#include "engine/fracture/FractureListener.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

SKY_COMPONENT(FracturedObject, Component);

namespace {
// Box spanning every collider of the chunk's own object and its descendants.
bool ChunkBox(const FractureChunk& c, Bounds& out) {
    std::vector<Collider*> colliders;
    c.gameObject().GetComponentsInChildren<Collider>(colliders);
    bool any = false;
    for (Collider* col : colliders) {
        const Bounds b = col->bounds();
        if (!any)
            out = b;
        else
            out.Encapsulate(b);
        any = true;
    }
    return any;
}
} // namespace

void FracturedObject::Awake() { Rebuild(); }

// Looked up at each notification, not once: a listener added after the kit woke (the
// order its components were made in) hears of detaches all the same.
FractureListener* FracturedObject::listener() const {
    for (const auto& c : gameObject().components())
        if (c && !c->IsDestroying())
            if (auto* l = dynamic_cast<FractureListener*>(c.get())) return l;
    return nullptr;
}

void FracturedObject::Rebuild() {
    std::vector<FractureChunk*> found;
    gameObject().GetComponentsInChildren<FractureChunk>(found);
    chunks_.assign(found.begin(), found.end());
    graph_.Resize(static_cast<int>(found.size()));
    struct Item {
        int index;
        Bounds box;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < found.size(); ++i) {
        FractureChunk* c = found[i];
        c->source_ = this;
        c->index_ = static_cast<int>(i);
        graph_.SetSupport(c->index_, c->isSupport);
        if (c->detached_) graph_.Detach(c->index_);
        Bounds b;
        if (ChunkBox(*c, b)) {
            b.Expand(Vector3(connectionTolerance * 2.f));
            items.push_back({c->index_, b});
        }
    }
    // Sweep along x: only boxes overlapping on x can touch.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.box.min().x < b.box.min().x; });
    for (size_t i = 0; i < items.size(); ++i) {
        const float maxX = items[i].box.max().x;
        for (size_t j = i + 1; j < items.size() && items[j].box.min().x <= maxX; ++j)
            if (items[i].box.Intersects(items[j].box)) graph_.Connect(items[i].index, items[j].index);
    }
}

bool FracturedObject::DetachOne(FractureChunk& chunk) {
    if (chunk.detached_ || chunk.source_.get() != this) return false;
    const int locked = LayerMask::NameToLayer(lockedLayer);
    if (locked >= 0 && chunk.gameObject().layer() == locked) return false;
    chunk.gameObject().SetParent(nullptr, true);
    if (Rigidbody* rb = chunk.body()) {
        rb->SetKinematic(false);
        rb->SetUseGravity(true);
        rb->WakeUp();
    }
    chunk.detached_ = true;
    graph_.Detach(chunk.index_);
    ChunkDetached.Invoke(chunk);
    if (FractureListener* l = listener()) l->ChunkDetached(chunk.gameObject());
    return true;
}

bool FracturedObject::Detach(FractureChunk* chunk, bool checkStructure) {
    if (!chunk || !DetachOne(*chunk)) return false;
    if (checkStructure) CheckStructure();
    return true;
}

int FracturedObject::CheckStructure() {
    int n = 0;
    for (int i : graph_.FindUnsupported()) {
        FractureChunk* c = chunks_[static_cast<size_t>(i)].get();
        if (c && DetachOne(*c))
            ++n;
        else if (!c)
            graph_.Detach(i);  // its chunk is gone; it holds nothing up any more
    }
    return n;
}

void FracturedObject::OnImpact(FractureChunk& chunk, const Collision& collision) {
    // Chunks resting on each other do not break each other.
    if (collision.gameObject)
        if (auto* other = collision.gameObject->GetComponent<FractureChunk>(); other && !other->IsDetached() &&
                                                                               other->source() == this)
            return;
    if (glm::length(collision.impulse) < impactThreshold) return;
    if (!Detach(&chunk, true)) return;
    // The contact was solved while the chunk was still kinematic, so the striker lost its
    // momentum into a body that could not move: the freed chunk takes the blow on now.
    if (Rigidbody* rb = chunk.body(); rb && !rb->isKinematic()) rb->AddForce(collision.impulse, ForceMode::Impulse);
}

} // namespace engine
