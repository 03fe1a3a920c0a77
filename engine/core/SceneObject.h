#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldLocal.h"

namespace engine {

class Component;
class ObjectWorld;
class SceneObject;

// Hears of every change that can move an object in the world or change what it takes
// part in: a transform write on it or above it, a re-parenting, activity on it or above
// it, its layer, a component's enabled flag. Physics watches its bodies' objects this
// way, so it visits only what changed. A placement or activity change is told once,
// until the object's world placement and activity have been read again (the caches
// whose clearing tells it); the watcher reads them when it handles the change.
class SceneObjectWatcher {
public:
    virtual void SceneObjectChanged(SceneObject& o) = 0;

protected:
    ~SceneObjectWatcher() = default;
};

// A node of the scene: name, tag, layer, active flag, ordered children, a transform
// and components. Owned by its world, which it knows from its creation; everyone else
// holds a Ref.
class SceneObject final : public Object {
public:
    // Creation (a child in its parent's world, a root in the current one; null under a
    // dying or dead parent) and destruction (in the object's own world; the rules of
    // ObjectWorld::Destroy and DestroyImmediate, which allow both from any hook, the
    // object's own and its OnDestroy included)
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    static void Destroy(SceneObject* obj);           // at the end of the frame
    static void DestroyImmediate(SceneObject* obj);  // now
    // Keeps a root object (or the root of this object) across scene loads; not one that
    // is dying or dead (refused).
    static void DontDestroyOnLoad(SceneObject* obj);

    ~SceneObject() override;

    ObjectWorld& world() const { return *world_; }

    // Identity
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    // Activity
    bool activeSelf() const { return active_; }
    // Cached; SetActive and re-parenting clear the caches of the subtree below.
    bool activeInHierarchy() const {
        if (!activeKnown_) UpdateActiveInHierarchy();
        return activeInHierarchy_;
    }
    void SetActive(bool active);

    // Hierarchy
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Parenting; with worldPositionStays the world placement is kept. Refused (the
    // object stays where it is) when it would make a cycle, cross worlds, move a dying or
    // dead object, or put anything under one.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    SceneObject* FindChild(std::string_view name) const;
    // Descendant by a path of names separated by '/'.
    SceneObject* Find(std::string_view path) const;
    SceneObject* Root();
    int sceneHandle() const;
    bool IsPersistent() const;

    // Components. AddComponent awakens the new component at once (outside a loader's
    // batch) and returns it, or null when it did not live through its own Awake (a
    // duplicate singleton takes its object out) or the object is dying or dead (nothing
    // joins an object on its way out).
    template <class T>
    T* AddComponent() {
        ActiveWorld active(world());  // the component's id is its world's
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    Component* AddComponent(std::unique_ptr<Component> c);
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = Cast<T>(c.get()); t && !IsGone(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = Cast<T>(c.get()); t && !IsGone(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (SceneObject* c : children_)
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (SceneObject* c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // dynamic_cast<T*>(c) for a component c. Whether it succeeds depends on c's class
    // alone (Component is an unambiguous base of every component), so each T remembers
    // the answer for the classes it has met, and the frame's many lookups skip the
    // runtime's walk of the class hierarchy, which costs hundreds of instructions.
    template <class T, class C>
    static T* Cast(C* c) {
        // By a hash of the class: the class's type_info address, its lowest bit set for
        // a yes (type_info is aligned). A collision only costs a fresh cast. Shared by
        // the worlds of every thread: each entry is one word that names its class, so
        // relaxed loads and stores (plain moves) keep it whole.
        static std::atomic<uintptr_t> answers[64];
        const auto type = reinterpret_cast<uintptr_t>(&typeid(*c));
        std::atomic<uintptr_t>& entry = answers[(type * 0x9E3779B97F4A7C15ull) >> 58];
        const uintptr_t a = entry.load(std::memory_order_relaxed);
        if ((a & ~uintptr_t(1)) != type) {
            T* t = dynamic_cast<T*>(c);
            entry.store(type | (t ? 1 : 0), std::memory_order_relaxed);
            return t;
        }
        if (!(a & 1)) return nullptr;
        if constexpr (std::is_base_of_v<std::remove_const_t<C>, std::remove_const_t<T>>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);  // a cross-cast to an interface: rare once filtered
    }

    // One watcher at most (see SceneObjectWatcher).
    SceneObjectWatcher* watcher() const { return watcher_; }
    void SetWatcher(SceneObjectWatcher* w) { watcher_ = w; }
    void TellWatcher() {
        if (watcher_) watcher_->SceneObjectChanged(*this);
    }

private:
    friend class World;
    friend class Component;
    SceneObject(ObjectWorld& world, std::string name);
    static bool IsGone(const Component* c);
    void UpdateActiveInHierarchy() const;
    // A known activity implies known activity all the way up, so clearing stops at the
    // first object already cleared.
    void ForgetActivity();

    ObjectWorld* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    mutable bool activeKnown_ = false;
    mutable bool activeInHierarchy_ = true;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int scene_ = 0;  // handle of the scene a root object belongs to (0: kept across loads)
    SceneObjectWatcher* watcher_ = nullptr;
};

} // namespace engine
