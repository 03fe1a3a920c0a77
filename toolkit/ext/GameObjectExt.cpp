/*
 * Wraps Hierarchy's searches: ancestor lookups turn the found object into its transform, with null
 * passed through, while the layer and removal calls gather objects first and then change them.
 */
#include "toolkit/ext/GameObjectExt.h"

#include "toolkit/ext/ListExt.h"

namespace toolkit {

using engine::SceneObject;
using engine::Transform;

namespace {
Transform* TransformOf(SceneObject* o) { return o ? &o->transform() : nullptr; }
} // namespace

// ---- Ancestors, as transforms

Transform* GameObjectExt::FindFirstParent(SceneObject* start, std::string_view name) {
    return TransformOf(Hierarchy::FindFirstParentObject(start, name));
}

Transform* GameObjectExt::FindTopParent(SceneObject* start, int32_t layer) {
    return TransformOf(Hierarchy::FindTopParentObject(start, layer));
}

Transform* GameObjectExt::FindTopParent(SceneObject* start, uint32_t mask) {
    return TransformOf(Hierarchy::FindTopParentObject(start, mask));
}

// ---- Changes

void GameObjectExt::SetUniformLayer(SceneObject* parent, int32_t layer) {
    // Valid layers are 0 to 31; the overload taking a name relies on this check too, since its
    // lookup result arrives here unchecked.
    if (layer < 0 || layer >= 32) return;
    for (SceneObject* o : Hierarchy::GetAllChildren(parent, true)) o->SetLayer(layer);
}

void GameObjectExt::SetUniformLayer(SceneObject* parent, std::string_view layerName) {
    SetUniformLayer(parent, static_cast<int32_t>(engine::LayerMask::NameToLayer(layerName)));
}

void GameObjectExt::RemoveChildren(SceneObject* parent, bool immediate) {
    // The children are collected into a separate vector, so removal works from that list, not the
    // live hierarchy.
    std::vector<SceneObject*> children = Hierarchy::GetChildren(parent);
    ListExt::RemoveObjects(children, immediate);
}

} // namespace toolkit
