// Destruction: deferred and immediate, in batches, and the freeing of the dead.
#include "engine/world/World.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace engine {

void World::Destroy(Object* obj) {
    if (!obj || obj->destroying_ || !obj->IsAlive()) return;
    obj->destroying_ = true;
    pendingDestroy_.push_back(obj);
}

void World::DestroyImmediate(Object* obj) {
    // Already under way (its own batch or an outer one): that batch finishes it.
    if (!obj || !obj->IsAlive() || obj->dying_) return;
    DestroyBatch({obj});
}

void World::ProcessDestroys() {
    // Destroys requested by the OnDestroy hooks of one batch make the next.
    while (!pendingDestroy_.empty()) {
        std::vector<Object*> batch;
        batch.swap(pendingDestroy_);
        DestroyBatch(batch);
    }
}

void World::DestroyBatch(const std::vector<Object*>& batch) {
    CallScope call(*this);
    // Gather every object and component that dies, then run all OnDestroy hooks, then
    // mark all of it dead: a hook can still read anything else dying in the same batch.
    // What is already dying belongs to the batch that gathered it, further up the stack
    // (an OnDestroy that destroys, at once, its own object or its parent): this one
    // leaves it to that batch.
    std::vector<SceneObject*> objects;  // parents before children
    std::vector<Component*> comps;      // in OnDestroy order
    auto take = [&](Component* c) {
        if (c->dying_) return;
        c->dying_ = c->destroying_ = true;
        comps.push_back(c);
    };
    std::function<void(SceneObject*)> gather = [&](SceneObject* o) {
        if (o->dying_) return;
        o->dying_ = o->destroying_ = true;
        objects.push_back(o);
        for (auto& c : o->components_) take(c.get());
        for (SceneObject* ch : o->children_) gather(ch);
    };
    for (Object* o : batch) {
        if (!o->IsAlive()) continue;
        if (auto* so = dynamic_cast<SceneObject*>(o))
            gather(so);
        else if (auto* c = dynamic_cast<Component*>(o))
            take(c);
    }
    if (objects.empty() && comps.empty()) return;
    for (Component* c : comps) {
        StopRoutines(c);
        CancelInvoke(c, nullptr);
        if (c->awoken_) c->OnDestroy();
    }
    for (Component* c : comps) c->MarkDead();
    for (SceneObject* o : objects) o->MarkDead();
    // Out of every list, before anything is freed: the dead components leave their
    // places in the hook lists (each knows them), and one pass each clears the waiting
    // starts and the queued destroys.
    for (Component* c : comps) {
        for (int k = 0; k < 3; ++k) {
            HookSlot* place = PlaceOf(*c, k);
            if (!place) continue;
            *place = {nullptr, false};
            c->slots_[k] = Component::kNoSlot;
            ++lists_[k].dead;
        }
    }
    for (Component*& c : pendingStart_)
        if (c && !c->IsAlive()) c = nullptr;
    std::erase_if(pendingDestroy_, [](const Object* o) { return !o->IsAlive(); });
    compactNeeded_ = true;
    // Out of the hierarchy: a component alone leaves its object (it goes with a dead
    // one), the tops of dying subtrees leave their parents (roots in one pass per scene:
    // a level unload ends hundreds of them). A parent an outer batch holds is still
    // readable, dead or dying.
    for (Component* c : comps) {
        SceneObject* owner = c->object_;
        if (!owner->IsAlive()) continue;
        auto& list = owner->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it == list.end()) continue;
        deadComponents_.push_back(std::move(*it));
        list.erase(it);
    }
    const std::unordered_set<const SceneObject*> dyingObjects(objects.begin(), objects.end());
    bool rootsDie = false;
    for (SceneObject* o : objects) {
        if (!o->parent_)
            rootsDie = true;
        else if (!dyingObjects.count(o->parent_))
            Detach(o);
    }
    if (rootsDie)
        for (auto& [scene, roots] : roots_)
            std::erase_if(roots, [&](SceneObject* r) { return dyingObjects.count(r) > 0; });
    for (SceneObject* o : objects) {
        auto it = objects_.find(o);
        if (it == objects_.end()) continue;
        deadObjects_.push_back(std::move(it->second));
        objects_.erase(it);
    }
}

void World::FreeDead() {
    // Lone components first, then objects (with their components), parents first.
    std::vector<std::unique_ptr<Component>> comps;
    comps.swap(deadComponents_);
    comps.clear();
    std::vector<std::unique_ptr<SceneObject>> objects;
    objects.swap(deadObjects_);
    objects.clear();
}

} // namespace engine
