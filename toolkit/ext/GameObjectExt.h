#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "toolkit/ext/Hierarchy.h"

namespace toolkit {

// Hierarchy searches written as calls on a scene object (they forward to Hierarchy, with
// the same defaults), plus layer assignment, child removal and get-or-add. A layer is
// an int32_t, a mask a uint32_t or LayerMask.
struct GameObjectExt {
    // Descendants
    static std::vector<engine::SceneObject*> GetChildren(engine::SceneObject* parent);
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, bool include = true);
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, std::string_view name,
                                                            bool include = true);
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, const char* name,
                                                            bool include = true);
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, int32_t layer,
                                                            bool include = true);
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, uint32_t mask,
                                                            bool include = true);
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, bool include = true) {
        return Hierarchy::FindInHierarchy<T>(parent, include);
    }
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, std::string_view name, bool include = true) {
        return Hierarchy::FindInHierarchy<T>(parent, name, include);
    }
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, const char* name, bool include = true) {
        return Hierarchy::FindInHierarchy<T>(parent, name, include);
    }
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, int32_t layer, bool include = true) {
        return Hierarchy::FindInHierarchy<T>(parent, layer, include);
    }
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, uint32_t mask, bool include = true) {
        return Hierarchy::FindInHierarchy<T>(parent, mask, include);
    }
    template <class T>
    static T* FindFirstInHierarchy(engine::SceneObject* parent, bool include = true) {
        return Hierarchy::FindFirstInHierarchy<T>(parent, include);
    }

    // Ancestors (allocate nothing)
    template <class T>
    static T* FindFirstInAscending(engine::SceneObject* start, bool include = false) {
        return Hierarchy::FindFirstInAscending<T>(start, include);
    }
    static bool CheckForParent(const engine::SceneObject* start, const engine::SceneObject* parentObj);
    static engine::SceneObject* FindFirstParentObject(engine::SceneObject* start, std::string_view name);
    static engine::SceneObject* FindFirstParentObject(engine::SceneObject* start, const char* name = nullptr,
                                                      const char* tag = nullptr,
                                                      std::optional<engine::LayerMask> mask = std::nullopt);
    static engine::SceneObject* FindTopParentObject(engine::SceneObject* start, int32_t layer);
    static engine::SceneObject* FindTopParentObject(engine::SceneObject* start, uint32_t mask);
    // The found object's transform, or null.
    static engine::Transform* FindFirstParent(engine::SceneObject* start, std::string_view name);
    static engine::Transform* FindFirstParent(engine::Transform* start, const char* name = nullptr,
                                              const char* tag = nullptr,
                                              std::optional<engine::LayerMask> mask = std::nullopt);
    static engine::Transform* FindTopParent(engine::SceneObject* start, int32_t layer);
    static engine::Transform* FindTopParent(engine::SceneObject* start, uint32_t mask);

    // Changes
    // The parent and all its descendants; an out-of-range layer or unknown name changes nothing.
    static void SetUniformLayer(engine::SceneObject* parent, int32_t layer);
    static void SetUniformLayer(engine::SceneObject* parent, std::string_view layerName);
    // Destroys every direct child, at the end of the frame unless immediate.
    static void RemoveChildren(engine::SceneObject* parent, bool immediate = false);
    template <class T>
    static T* GetOrAdd(engine::SceneObject* obj) {
        if (Hierarchy::IsMissing(obj)) return nullptr;
        if (T* existing = obj->GetComponent<T>()) return existing;
        return obj->AddComponent<T>();
    }
};

} // namespace toolkit
