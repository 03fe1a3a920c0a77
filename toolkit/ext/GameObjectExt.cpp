#include "toolkit/ext/GameObjectExt.h"

#include "toolkit/ext/ListExt.h"

namespace toolkit {

using engine::SceneObject;
using engine::Transform;

namespace {
Transform* TransformOf(SceneObject* o) { return o ? &o->transform() : nullptr; }
} // namespace

// ---- Descendants

std::vector<SceneObject*> GameObjectExt::GetChildren(SceneObject* parent) { return Hierarchy::GetChildren(parent); }

std::vector<SceneObject*> GameObjectExt::GetAllChildren(SceneObject* parent, bool include) {
    return Hierarchy::GetAllChildren(parent, include);
}

std::vector<SceneObject*> GameObjectExt::GetAllChildren(SceneObject* parent, std::string_view name, bool include) {
    return Hierarchy::GetAllChildren(parent, name, include);
}

std::vector<SceneObject*> GameObjectExt::GetAllChildren(SceneObject* parent, const char* name, bool include) {
    return Hierarchy::GetAllChildren(parent, name, include);
}

std::vector<SceneObject*> GameObjectExt::GetAllChildren(SceneObject* parent, int32_t layer, bool include) {
    return Hierarchy::GetAllChildren(parent, layer, include);
}

std::vector<SceneObject*> GameObjectExt::GetAllChildren(SceneObject* parent, uint32_t mask, bool include) {
    return Hierarchy::GetAllChildren(parent, mask, include);
}

// ---- Ancestors

bool GameObjectExt::CheckForParent(const SceneObject* start, const SceneObject* parentObj) {
    return Hierarchy::CheckForParent(start, parentObj);
}

SceneObject* GameObjectExt::FindFirstParentObject(SceneObject* start, std::string_view name) {
    return Hierarchy::FindFirstParentObject(start, name);
}

SceneObject* GameObjectExt::FindFirstParentObject(SceneObject* start, const char* name, const char* tag,
                                                  std::optional<engine::LayerMask> mask) {
    return Hierarchy::FindFirstParentObject(start, name, tag, mask);
}

SceneObject* GameObjectExt::FindTopParentObject(SceneObject* start, int32_t layer) {
    return Hierarchy::FindTopParentObject(start, layer);
}

SceneObject* GameObjectExt::FindTopParentObject(SceneObject* start, uint32_t mask) {
    return Hierarchy::FindTopParentObject(start, mask);
}

Transform* GameObjectExt::FindFirstParent(SceneObject* start, std::string_view name) {
    return TransformOf(Hierarchy::FindFirstParentObject(start, name));
}

Transform* GameObjectExt::FindFirstParent(Transform* start, const char* name, const char* tag,
                                          std::optional<engine::LayerMask> mask) {
    return Hierarchy::FindFirstParent(start, name, tag, mask);
}

Transform* GameObjectExt::FindTopParent(SceneObject* start, int32_t layer) {
    return TransformOf(Hierarchy::FindTopParentObject(start, layer));
}

Transform* GameObjectExt::FindTopParent(SceneObject* start, uint32_t mask) {
    return TransformOf(Hierarchy::FindTopParentObject(start, mask));
}

// ---- Changes

void GameObjectExt::SetUniformLayer(SceneObject* parent, int32_t layer) {
    if (layer < 0 || layer >= 32) return;
    for (SceneObject* o : Hierarchy::GetAllChildren(parent, true)) o->SetLayer(layer);
}

void GameObjectExt::SetUniformLayer(SceneObject* parent, std::string_view layerName) {
    SetUniformLayer(parent, static_cast<int32_t>(engine::LayerMask::NameToLayer(layerName)));
}

void GameObjectExt::RemoveChildren(SceneObject* parent, bool immediate) {
    std::vector<SceneObject*> children = Hierarchy::GetChildren(parent);
    ListExt::RemoveObjects(children, immediate);
}

} // namespace toolkit
