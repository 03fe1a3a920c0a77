#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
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

    // The running world, for entry points and helpers that have no object at hand;
    // everything else asks its object (`SceneObject::world()`).
    static ObjectWorld* Current();

    virtual std::filesystem::path AssetPath(const std::filesystem::path& relative) const = 0;
    virtual TemplateLibrary& templates() = 0;

    // Objects
    virtual SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr) = 0;
    virtual void Destroy(Object* obj) = 0;
    virtual void DestroyImmediate(Object* obj) = 0;
    virtual void MarkPersistent(SceneObject* obj) = 0;
    virtual std::vector<SceneObject*> RootObjects() const = 0;
    virtual std::vector<SceneObject*> AllObjects() const = 0;
    // "/Level/Ground": a root by name, then children by name.
    virtual SceneObject* FindByPath(std::string_view absolutePath) const = 0;

    // Loading: while a loader builds objects, AddComponent leaves Awake to the loader,
    // which awakens the components once their references are bound.
    void BeginLoading() { ++loadingDepth_; }
    void EndLoading() { --loadingDepth_; }
    bool IsLoading() const { return loadingDepth_ > 0; }
    virtual void AwakeComponents(const std::vector<Component*>& components) = 0;

    // Delayed calls by name and timed routines of a component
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
    ObjectWorld() = default;
    ObjectWorld(const ObjectWorld&) = delete;
    ObjectWorld& operator=(const ObjectWorld&) = delete;
    // The world that starts becomes the current one; a world that ends stops being it.
    void MakeCurrent();
    void StopBeingCurrent();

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

    int loadingDepth_ = 0;
};

} // namespace engine
