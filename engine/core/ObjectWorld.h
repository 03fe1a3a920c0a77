#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Object;
class SceneObject;
class Component;
class TemplateLibrary;

// What scene objects, components, loaders and systems need of the world that owns the
// objects. The world (engine/world/World.h) stands above the systems it runs; this is
// the part of it the layers below may call. Every scene object knows its world.
class ObjectWorld {
public:
    virtual ~ObjectWorld();

    // The world active on this thread (see ActiveWorld), for entry points and helpers
    // that have no object at hand; everything else asks its object
    // (`SceneObject::world()`).
    static ObjectWorld* Current() { return ActiveWorld::Get(); }
    // The state the static facades read while this world is active.
    WorldLocals& locals() { return locals_; }

    virtual std::filesystem::path AssetPath(const std::filesystem::path& relative) const = 0;
    virtual TemplateLibrary& templates() = 0;

    // Objects. What each may be asked from any hook or routine, at any moment:
    // - CreateObject: a new object, at once. Under a parent that is dying or dead it is
    //   refused (null): nothing joins an object on its way out.
    // - Destroy (deferred): the object (or component) and all below it die in the
    //   frame's deferred destroys, after LateUpdate; until then it stays alive and gets
    //   its hooks. Asking again, or for something already dying, changes nothing; one that
    //   dies sooner (DestroyImmediate, a scene load) leaves the queue with it.
    // - DestroyImmediate: the object and all below it die now: the OnDestroy hooks of the
    //   whole batch run first, everything of the batch still readable, then all of it is
    //   dead. Allowed from the object's own hooks and from an OnDestroy; for something
    //   whose destruction is already under way (its own batch, or an outer one further up
    //   the stack) it changes nothing, the batch under way finishing it.
    // Each of them may be nested in the others' hooks to any depth.
    virtual SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr) = 0;
    virtual void Destroy(Object* obj) = 0;
    virtual void DestroyImmediate(Object* obj) = 0;
    virtual void MarkPersistent(SceneObject* obj) = 0;
    virtual std::vector<SceneObject*> RootObjects() const = 0;
    virtual std::vector<SceneObject*> AllObjects() const = 0;
    // "/Level/Ground": a root by name, then children by name.
    virtual SceneObject* FindByPath(std::string_view absolutePath) const = 0;

    // An engine call that may run game code: a frame phase, a destruction, a scene load,
    // an Awake. While any is under way nothing dead is freed, so a pointer that game code
    // holds on its stack keeps reading (IsAlive() false) instead of reading freed memory;
    // the outermost call frees the dead as it ends.
    // The world is the active one for the call's length.
    class CallScope {
    public:
        explicit CallScope(ObjectWorld& w) : w_(w), active_(w) { ++w_.callDepth_; }
        ~CallScope() {
            if (--w_.callDepth_ == 0) w_.FreeDead();
        }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        ObjectWorld& w_;
        ActiveWorld active_;
    };
    bool InCall() const { return callDepth_ > 0; }

    // Loading: while a loader builds objects, AddComponent leaves Awake to the loader,
    // which awakens the components once their references are bound.
    void BeginLoading() { ++loadingDepth_; }
    void EndLoading() { --loadingDepth_; }
    bool IsLoading() const { return loadingDepth_ > 0; }
    virtual void AwakeComponents(const std::vector<Component*>& components) = 0;

    // Delayed calls by name and timed routines of a component (see Component). A
    // component that is dying or dead takes neither: the call is refused.
    virtual bool Invoke(Component* c, std::string_view name, float delay) = 0;
    virtual void CancelInvoke(Component* c, const std::string* name) = 0;
    virtual bool IsInvoking(const Component* c, std::string_view name) const = 0;
    virtual void StartRoutine(Component* c, Routine routine) = 0;
    virtual void StopRoutines(Component* c) = 0;

    // The systems the world steps (physics, rendering)
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

protected:
    // Between calls, the newest living world made on a thread is the active one there
    // (code outside every world's calls, a test's or a tool's, reaches it); inside its
    // calls each world is (CallScope, World's entry points). Worlds stepped side by side
    // thus each see their own state, whichever was made last.
    ObjectWorld();
    ObjectWorld(const ObjectWorld&) = delete;
    ObjectWorld& operator=(const ObjectWorld&) = delete;
    // Called first by the most derived world's destructor: from then on it is active
    // nowhere, and the newest world made before it that still lives is active again.
    void StopBeingActive();

    std::vector<std::unique_ptr<WorldSystem>> systems_;

private:
    friend class SceneObject;
    friend class Component;
    // Kept up to date by SceneObject as components are added and objects re-parented.
    virtual void RegisterComponent(Component* c) = 0;
    // A component's wish for its per-frame hooks, or its enabled flag, changed.
    virtual void HooksWantedChanged(Component* c) = 0;
    virtual void Detach(SceneObject* obj) = 0;
    virtual void AttachRoot(SceneObject* obj, int scene) = 0;
    // Frees what has died, when no CallScope is open.
    virtual void FreeDead() = 0;

    WorldLocals locals_;
    bool standing_ = false;  // among its thread's living worlds
    int loadingDepth_ = 0;
    int callDepth_ = 0;
};

} // namespace engine
