#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace toolkit {

// Searches of a scene object's hierarchy, the toolkit's own (Handy has them too, and
// GameObjectExt writes them as calls on an object).
struct Hierarchy {
    // `include` says whether the starting object itself takes part. A missing start (null,
    // or destroyed or being destroyed) finds nothing. Returned lists are new and belong to
    // the caller; the objects in them do not. A layer is an int32_t (0..31); a mask is a
    // uint32_t or LayerMask with bit n standing for layer n.
    static bool IsMissing(const engine::Object* obj) { return !obj || obj->IsDestroying() || !obj->IsAlive(); }

    // Descendants: depth first in pre-order (the parent, then each child followed by its
    // own descendants), inactive objects included
    static std::vector<engine::SceneObject*> GetChildren(engine::SceneObject* parent);
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, bool include = true);
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, std::string_view name,
                                                            bool include = true);
    // Keeps a string literal from turning into the include flag.
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, const char* name,
                                                            bool include = true);
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, int32_t layer,
                                                            bool include = true);
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, uint32_t mask,
                                                            bool include = true);
    // The first T (or subclass) of each object of the matching GetAllChildren, in its order.
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, bool include = true);
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, std::string_view name, bool include = true);
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, const char* name, bool include = true);
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, int32_t layer, bool include = true);
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, uint32_t mask, bool include = true);
    // Breadth first: a T on a child beats one on a grandchild whatever the child order.
    // Stops at the first level holding one.
    template <class T>
    static T* FindFirstInHierarchy(engine::SceneObject* parent, bool include = true);

    // Ancestors. These allocate nothing: the beam runs them every frame.
    // From the start (with include) or its parent up to the root.
    template <class T>
    static T* FindFirstInAscending(engine::SceneObject* start, bool include = false);
    // True for the same object or an ancestor of start; false when either is missing.
    static bool CheckForParent(const engine::SceneObject* start, const engine::SceneObject* parentObj);
    // From start itself upwards: the first node with that name.
    static engine::Transform* FindFirstParent(engine::Transform* start, std::string_view name);
    // From start itself upwards: the first node meeting every criterion given (null name or
    // tag, no mask: not a criterion). Nothing at all when none is given.
    static engine::Transform* FindFirstParent(engine::Transform* start, const char* name = nullptr,
                                              const char* tag = nullptr,
                                              std::optional<engine::LayerMask> mask = std::nullopt);
    static engine::SceneObject* FindFirstParentObject(engine::SceneObject* start, std::string_view name);
    static engine::SceneObject* FindFirstParentObject(engine::SceneObject* start, const char* name = nullptr,
                                                      const char* tag = nullptr,
                                                      std::optional<engine::LayerMask> mask = std::nullopt);
    // From start itself to the root: the highest node whose layer matches, not the nearest.
    static engine::Transform* FindTopParent(engine::Transform* start, uint32_t mask);
    static engine::Transform* FindTopParent(engine::Transform* start, int32_t layer);
    static engine::SceneObject* FindTopParentObject(engine::SceneObject* start, uint32_t mask);
    static engine::SceneObject* FindTopParentObject(engine::SceneObject* start, int32_t layer);

private:
    template <class T>
    static std::vector<T*> FirstComponents(const std::vector<engine::SceneObject*>& objects);
};

// ---- Hierarchy search templates

template <class T>
std::vector<T*> Hierarchy::FirstComponents(const std::vector<engine::SceneObject*>& objects) {
    std::vector<T*> out;
    out.reserve(objects.size());
    for (engine::SceneObject* o : objects)
        if (T* t = o->GetComponent<T>()) out.push_back(t);
    return out;
}

template <class T>
std::vector<T*> Hierarchy::FindInHierarchy(engine::SceneObject* parent, bool include) {
    return FirstComponents<T>(GetAllChildren(parent, include));
}

template <class T>
std::vector<T*> Hierarchy::FindInHierarchy(engine::SceneObject* parent, std::string_view name, bool include) {
    return FirstComponents<T>(GetAllChildren(parent, name, include));
}

template <class T>
std::vector<T*> Hierarchy::FindInHierarchy(engine::SceneObject* parent, const char* name, bool include) {
    return FirstComponents<T>(GetAllChildren(parent, name, include));
}

template <class T>
std::vector<T*> Hierarchy::FindInHierarchy(engine::SceneObject* parent, int32_t layer, bool include) {
    return FirstComponents<T>(GetAllChildren(parent, layer, include));
}

template <class T>
std::vector<T*> Hierarchy::FindInHierarchy(engine::SceneObject* parent, uint32_t mask, bool include) {
    return FirstComponents<T>(GetAllChildren(parent, mask, include));
}

template <class T>
T* Hierarchy::FindFirstInHierarchy(engine::SceneObject* parent, bool include) {
    if (IsMissing(parent)) return nullptr;
    if (include)
        if (T* t = parent->GetComponent<T>()) return t;
    std::vector<engine::SceneObject*> level(parent->children().begin(), parent->children().end());
    std::vector<engine::SceneObject*> next;
    while (!level.empty()) {
        for (engine::SceneObject* o : level)
            if (T* t = o->GetComponent<T>()) return t;
        next.clear();
        for (engine::SceneObject* o : level) next.insert(next.end(), o->children().begin(), o->children().end());
        level.swap(next);
    }
    return nullptr;
}

template <class T>
T* Hierarchy::FindFirstInAscending(engine::SceneObject* start, bool include) {
    if (IsMissing(start)) return nullptr;
    for (engine::SceneObject* o = include ? start : start->parent(); o; o = o->parent())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

} // namespace toolkit
