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

// The hierarchy searches (Hierarchy's, with the same defaults) plus the parent searches
// from a scene object that give its transform, layer assignment, child removal and
// get-or-add. A layer is an int32_t, a mask a uint32_t or LayerMask.
struct GameObjectExt : Hierarchy {
    // Ancestors from an object, as transforms (allocate nothing): the found object's
    // transform, or null; and Hierarchy's from a transform.
    using Hierarchy::FindFirstParent;
    using Hierarchy::FindTopParent;
    static engine::Transform* FindFirstParent(engine::SceneObject* start, std::string_view name);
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
