// The object store: the hierarchy by scene, lookups, awakening, and the check of what
// the lifetime rules promise.
#include "engine/world/World.h"

#include <algorithm>
#include <functional>

#include "engine/core/Contract.h"

namespace engine {

// Ownership goes to objects_, while the parent's children_ or a list in roots_ holds a bare
// pointer; both are filled here so that every owned object can be reached from a root. Returns
// null when the parent is dying or dead.
SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    // A child lives in its parent's world.
    if (parent && parent->world_ != this) return parent->world_->CreateObject(std::move(name), parent);
    ActiveWorld active(*this);  // its id is this world's
    // A batch has already walked this parent's children, so a child added now would be missed by
    // it and left alive under a dead parent.
    SKY_CONTRACT(!parent || (!parent->dying_ && parent->IsAlive()), "CreateObject: nothing joins a dying or dead object");
    if (parent && (parent->dying_ || !parent->IsAlive())) return nullptr;
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject* raw = obj.get();
    // Keyed by its own address, so DestroyBatch can find the owning pointer from a bare one.
    objects_[raw] = std::move(obj);
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    } else {
        // List 0 is the one UnloadNonPersistent skips: with active handle 3 the root goes under 3
        // and ends with that scene, with no positive handle it goes under 0 and outlives loads.
        AttachRoot(raw, activeScene_.handle > 0 ? activeScene_.handle : 0);
    }
    return raw;
}

// Does not take the object out of an earlier list, so Detach comes first for one already placed.
// scene_ must equal the key, because Detach finds the list through it.
void World::AttachRoot(SceneObject* obj, int scene) {
    obj->scene_ = scene;
    roots_[scene].push_back(obj);
}

// Only unlinks: objects_ still owns the object and its children stay attached. The caller must
// then attach it elsewhere or end it.
void World::Detach(SceneObject* obj) {
    if (obj->parent_) {
        auto& siblings = obj->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), obj), siblings.end());
        obj->parent_ = nullptr;
    } else {
        auto it = roots_.find(obj->scene_);
        if (it != roots_.end()) std::erase(it->second, obj);
    }
}

void World::MarkPersistent(SceneObject* obj) {
    // A dying object stays where its batch found it.
    SKY_CONTRACT(!obj->dying_ && obj->IsAlive(), "DontDestroyOnLoad: a dying or dead object is kept by nothing");
    if (obj->dying_ || !obj->IsAlive()) return;
    // Only roots are listed by scene, so the whole tree moves: called on C in A/B/C, this keeps A
    // with everything below it.
    SceneObject* root = obj->Root();
    if (root->scene_ == 0) return;
    Detach(root);
    AttachRoot(root, 0);
}

std::vector<SceneObject*> World::RootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& [scene, roots] : roots_) out.insert(out.end(), roots.begin(), roots.end());
    return out;
}

// Depth first, parents before children. Objects queued by Destroy are still included until their
// batch runs.
std::vector<SceneObject*> World::AllObjects() const {
    std::vector<SceneObject*> out;
    std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
        out.push_back(o);
        for (SceneObject* c : o->children_) walk(c);
    };
    for (SceneObject* r : RootObjects()) walk(r);
    return out;
}

// For "/A/B/C" the leading slash goes, "A" is matched against the roots and "B/C" is left to that
// root's Find. Roots already marked for destruction are passed over.
SceneObject* World::FindByPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* r : RootObjects()) {
        if (r->destroying_ || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        // A miss moves on to the next root, since several may share the name and only a later one
        // hold the rest of the path.
        if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void World::AwakeComponents(const std::vector<Component*>& components) {
    CallScope call(*this);
    // An Awake may destroy other components at once (a duplicate singleton removes its
    // whole object), so hold handles, not pointers.
    std::vector<Ref<Component>> handles(components.begin(), components.end());
    for (const auto& h : handles) {
        Component* c = h.get();
        // Tests dying_, not destroying_: a component merely queued for destruction still awakes,
        // and so gets its OnDestroy later.
        if (!c || c->awoken_ || c->dying_) continue;
        // Set before the call, so a nested pass cannot awake it twice, and a component that
        // destroys itself inside Awake still gets OnDestroy.
        c->awoken_ = true;
        c->Awake();
    }
}

std::vector<Component*> World::AllComponents() const {
    std::vector<Component*> out;
    for (SceneObject* o : AllObjects())
        for (const auto& c : o->components_) out.push_back(c.get());
    return out;
}

// Returns one line per broken rule, empty when all hold. Meant for between engine calls: during a
// phase, due calls and dead objects not yet freed are normal but would be reported.
std::string World::CheckLifetimes() const {
    std::string problems;
    auto fail = [&](const std::string& what) { problems += what + "\n"; };
    auto named = [](const SceneObject* o) { return "\"" + o->name() + "\""; };
    // The hierarchy from the roots reaches every object held, each alive and in place.
    size_t reached = 0;
    std::function<void(const SceneObject*)> walk = [&](const SceneObject* o) {
        ++reached;
        if (!o->IsAlive() || o->dying_) fail("object " + named(o) + " is held but dead or dying");
        if (!objects_.count(o)) fail("object " + named(o) + " is in the hierarchy but not held");
        for (const auto& c : o->components_) {
            if (!c->IsAlive() || c->dying_) fail("a component of " + named(o) + " is dead or dying");
            if (c->object_ != o) fail("a component of " + named(o) + " names another object");
            for (int k = 0; k < 3; ++k) {
                const bool listed = PlaceOf(*c, k) != nullptr;
                // Fails both ways: a wanted hook without a place, or a place for a hook not
                // wanted.
                if (listed != ((c->hooks_ & kListHooks[k]) != 0)) fail("a component of " + named(o) + " is misplaced in a hook list");
            }
        }
        for (const SceneObject* ch : o->children_)
            if (ch->parent_ != o)
                fail("child " + named(ch) + " of " + named(o) + " names another parent");
            else
                walk(ch);
    };
    for (const auto& [scene, roots] : roots_)
        for (const SceneObject* r : roots) {
            if (r->parent_ || r->scene_ != scene) fail("root " + named(r) + " is listed in the wrong place");
            walk(r);
        }
    // With 5 objects held and 4 reached, one has lost its link to any root.
    if (reached != objects_.size()) fail("objects held outside the hierarchy");
    // The lists hold living members only.
    for (int k = 0; k < 3; ++k)
        for (size_t i = 0; i < lists_[k].slots.size(); ++i) {
            const Component* c = lists_[k].slots[i].component;
            // An empty place is what a dead component leaves until CompactComponents closes the
            // list up.
            if (!c) continue;
            if (!c->IsAlive() || c->slots_[k] != i) fail("a hook list holds a dead or misplaced component");
        }
    for (const Component* c : pendingStart_)
        if (c && (!c->IsAlive() || c->started_)) fail("the waiting starts hold a dead or started component");
    for (const Object* o : pendingDestroy_)
        if (!o->IsAlive() || o->dying_ || !o->destroying_) fail("the queued destroys hold a dead or unmarked object");
    for (const PendingInvoke& p : invokes_)
        if (p.target && p.target->dying_) fail("a delayed call targets a dying component");
    for (const RoutineEntry& r : routines_)
        if (!r.stopped && r.owner && (!r.handle || r.handle.done())) fail("a finished routine is still listed as running");
    if (!dueInvokes_.empty()) fail("delayed calls left over from a phase");
    if (!deadObjects_.empty() || !deadComponents_.empty()) fail("dead objects not freed after the call that killed them");
    return problems;
}

} // namespace engine
