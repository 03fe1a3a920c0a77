/*
 * Implements the scene tree's nodes: creation and destruction are passed on to the owning world,
 * while activity, parenting, path lookup and component attachment are handled here. Activity is
 * cached per object and computed on demand by asking upwards; a change clears the caches downwards
 * and tells the watchers on the way. SetParent and AddComponent turn away dying or dead objects
 * first, then change the tree or component list together with the world, which keeps its own
 * records through Detach, AttachRoot and RegisterComponent.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Contract.h"
#include "engine/core/ObjectWorld.h"

namespace engine {

SceneObject::SceneObject(ObjectWorld& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

// Defined here because destroying the unique_ptrs in components_ needs the full Component type,
// which the header only declares.
SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    if (parent) return parent->world_->CreateObject(std::move(name), parent);
    ObjectWorld* w = ObjectWorld::Current();  // a root: nothing to ask but the active world
    return w ? w->CreateObject(std::move(name), nullptr) : nullptr;
}

void SceneObject::Destroy(SceneObject* obj) {
    if (obj) obj->world_->Destroy(obj);
}

void SceneObject::DestroyImmediate(SceneObject* obj) {
    if (obj) obj->world_->DestroyImmediate(obj);
}

void SceneObject::DontDestroyOnLoad(SceneObject* obj) {
    if (obj) obj->world_->MarkPersistent(obj);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= 32 || layer == layer_) return;
    layer_ = layer;
    TellWatcher();
}

// An object switched off itself answers without asking its parent. Its cached false holds whatever
// changes above it, until its own flag is set.
void SceneObject::UpdateActiveInHierarchy() const {
    activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy());
    activeKnown_ = true;
}

void SceneObject::ForgetActivity() {
    if (!activeKnown_) return;
    // Cleared before the watcher is told, so a watcher that reads the activity at once computes
    // the new value.
    activeKnown_ = false;
    TellWatcher();
    for (SceneObject* c : children_) c->ForgetActivity();
}

void SceneObject::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    ForgetActivity();
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A dying object stays in the tree its batch gathered, and nothing joins one.
    const bool dyingOrDead = dying_ || !IsAlive() || (parent && (parent->dying_ || !parent->IsAlive()));
    SKY_CONTRACT(!dyingOrDead, "SetParent: a dying or dead object is neither moved nor given children");
    if (dyingOrDead) return;
    for (SceneObject* p = parent; p; p = p->parent_) {
        SKY_CONTRACT(p != this, "SetParent: an object cannot go under itself");
        if (p == this) return;  // would make a cycle
    }
    // Objects of different worlds never share a tree.
    SKY_CONTRACT(!parent || parent->world_ == world_, "SetParent: objects of two worlds never share a tree");
    if (parent && parent->world_ != world_) return;
    ObjectWorld* w = world_;
    // Placement and scene are read while the old parent chain is still in place; after Detach they
    // could no longer be worked out from it. The scene comes from the root because only a root's
    // scene_ counts.
    const Vector3 pos = transform_.position();
    const Quaternion rot = transform_.rotation();
    const Vector3 scale = transform_.lossyScale();
    const int scene = Root()->scene_;
    w->Detach(this);
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    } else {
        w->AttachRoot(this, scene);
    }
    ForgetActivity();
    transform_.InvalidateWorld();
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        Vector3 parentScale = parent ? parent->transform_.lossyScale() : Vector3(1.f);
        // A zero axis would divide by zero, so it counts as 1. World scale 6 under a parent scale
        // of 2 gives local 3; under 0 it stays 6.
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] == 0.f) parentScale[i] = 1.f;
        transform_.SetLocalScale(scale / parentScale);
    }
}

int SceneObject::SiblingIndex() const {
    // A root has no list here and gets index 0. The conditional yields a temporary copy of the
    // children, which the reference keeps alive to the end of the function.
    const auto& list = parent_ ? parent_->children_ : std::vector<SceneObject*>{};
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    // Erased first, so the index counts among the remaining siblings: in [A, B, C], moving A to 2
    // leaves [B, C] and then gives [B, C, A]. Anything larger is clamped to the same last place.
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name && !c->destroying_) return c;
    return nullptr;
}

// Walks one part at a time: "Arm/../Leg" goes to Arm, back here, then to Leg. Empty parts stay
// put, so a leading slash still starts from this object and an empty path returns it. A missing
// child, or ".." above a root, makes cur null and ends the walk.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part.empty() || part == ".")
            ;
        else if (part == "..")
            cur = cur->parent_;
        else
            cur = cur->FindChild(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

int SceneObject::sceneHandle() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

bool SceneObject::IsPersistent() const { return sceneHandle() == 0; }

Component* SceneObject::AddComponent(std::unique_ptr<Component> c) {
    SKY_CONTRACT(!dying_ && IsAlive(), "AddComponent: nothing joins a dying or dead object");
    if (!c) return nullptr;
    if (dying_ || !IsAlive()) {
        // Dropped unattached, but as a component of this object, so that its destructor
        // finds the object it expects.
        c->object_ = this;
        c->MarkDead();
        return nullptr;
    }
    Component* raw = c.get();
    raw->object_ = this;
    // Holds off FreeDead until the return value has been worked out, so raw can still be read if
    // its Awake destroyed it.
    ObjectWorld::CallScope call(*world_);
    components_.push_back(std::move(c));
    world_->RegisterComponent(raw);
    // Loaders awaken in a batch once references are bound; everything else at once.
    if (!world_->IsLoading()) world_->AwakeComponents({raw});
    // Read before the scope ends: its Awake may have destroyed it.
    return raw->IsAlive() ? raw : nullptr;
}

// Kept out of the header, where Component is only declared, so that the GetComponent templates can
// ask this without its definition.
bool SceneObject::IsGone(const Component* c) { return !c->IsAlive(); }


} // namespace engine
