/*
 * Searches a scene tree downwards by recursion and upwards by parent links. The GetAllChildren
 * overloads each end in AllChildren, which checks the start once and lets CollectDescendants fill
 * a single list through a filter. The object forms of the ancestor searches turn the object into
 * its Transform, run the Transform form and turn the result back, so a null start or an empty
 * result passes straight through.
 */
#include <string_view>

#include "toolkit/ext/Hierarchy.h"

namespace toolkit {

using engine::SceneObject;
using engine::Transform;

namespace {

// The filter decides what is listed, not where the walk goes: a rejected object's children are
// still visited. With B (holding C) and D below the parent, the order is B, C, D. The recursion is
// as deep as the tree.
template <class Keep>
void CollectDescendants(const SceneObject* parent, const Keep& keep, std::vector<SceneObject*>& out) {
    for (SceneObject* child : parent->children()) {
        if (keep(child)) out.push_back(child);
        CollectDescendants(child, keep, out);
    }
}

template <class Keep>
std::vector<SceneObject*> AllChildren(SceneObject* parent, bool include, const Keep& keep) {
    std::vector<SceneObject*> out;
    if (Hierarchy::IsMissing(parent)) return out;
    // The start has to pass the filter too, so include alone does not put it in the list.
    if (include && keep(parent)) out.push_back(parent);
    CollectDescendants(parent, keep, out);
    return out;
}

// The range test comes before the shift because shifting a 32-bit value by a negative count or by
// 32 and more is undefined. Layer 5 gives 32; layer 40 gives a mask with no bit set.
uint32_t MaskOfLayer(int32_t layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

// Whether a transform is missing is judged by the object that owns it.
bool IsMissingTransform(const Transform* t) { return !t || Hierarchy::IsMissing(&t->gameObject()); }

SceneObject* ObjectOf(Transform* t) { return t ? &t->gameObject() : nullptr; }

Transform* LiveTransformOf(SceneObject* o) { return Hierarchy::IsMissing(o) ? nullptr : &o->transform(); }

} // namespace

// ---- Descendants

std::vector<SceneObject*> Hierarchy::GetChildren(SceneObject* parent) {
    if (IsMissing(parent)) return {};
    return parent->children();
}

std::vector<SceneObject*> Hierarchy::GetAllChildren(SceneObject* parent, bool include) {
    return AllChildren(parent, include, [](const SceneObject*) { return true; });
}

std::vector<SceneObject*> Hierarchy::GetAllChildren(SceneObject* parent, std::string_view name, bool include) {
    return AllChildren(parent, include, [name](const SceneObject* o) { return o->name() == name; });
}

std::vector<SceneObject*> Hierarchy::GetAllChildren(SceneObject* parent, const char* name, bool include) {
    // Tested before the string_view is built, which must not be done from null. Here a null name
    // finds nothing, while in FindFirstParent it means no criterion.
    if (!name) return {};
    return GetAllChildren(parent, std::string_view(name), include);
}

std::vector<SceneObject*> Hierarchy::GetAllChildren(SceneObject* parent, int32_t layer, bool include) {
    return AllChildren(parent, include, [layer](const SceneObject* o) { return o->layer() == layer; });
}

std::vector<SceneObject*> Hierarchy::GetAllChildren(SceneObject* parent, uint32_t mask, bool include) {
    return AllChildren(parent, include,
                       [mask](const SceneObject* o) { return engine::LayerMask::Contains(mask, o->layer()); });
}

// ---- Ancestors

bool Hierarchy::CheckForParent(const SceneObject* start, const SceneObject* parentObj) {
    if (IsMissing(start) || IsMissing(parentObj)) return false;
    for (const SceneObject* o = start; o; o = o->parent())
        if (o == parentObj) return true;
    return false;
}

Transform* Hierarchy::FindFirstParent(Transform* start, std::string_view name) {
    if (IsMissingTransform(start)) return nullptr;
    for (Transform* t = start; t; t = t->parent())
        if (t->gameObject().name() == name) return t;
    return nullptr;
}

Transform* Hierarchy::FindFirstParent(Transform* start, const char* name, const char* tag,
                                  std::optional<engine::LayerMask> mask) {
    if (IsMissingTransform(start)) return nullptr;
    // Without this the start itself would be returned, since no test below would reject it.
    if (!name && !tag && !mask) return nullptr;
    for (Transform* t = start; t; t = t->parent()) {
        const SceneObject& o = t->gameObject();
        if (name && o.name() != name) continue;
        if (tag && !o.CompareTag(tag)) continue;
        if (mask && !mask->Contains(o.layer())) continue;
        return t;
    }
    return nullptr;
}

SceneObject* Hierarchy::FindFirstParentObject(SceneObject* start, std::string_view name) {
    return ObjectOf(FindFirstParent(LiveTransformOf(start), name));
}

SceneObject* Hierarchy::FindFirstParentObject(SceneObject* start, const char* name, const char* tag,
                                          std::optional<engine::LayerMask> mask) {
    return ObjectOf(FindFirstParent(LiveTransformOf(start), name, tag, mask));
}

Transform* Hierarchy::FindTopParent(Transform* start, uint32_t mask) {
    if (IsMissingTransform(start)) return nullptr;
    // Each match overwrites the last and the loop runs on to the root. With layers 3, 5 and 0 from
    // the start upwards and a mask of layers 3 and 5, the middle node is returned.
    Transform* top = nullptr;
    for (Transform* t = start; t; t = t->parent())
        if (engine::LayerMask::Contains(mask, t->gameObject().layer())) top = t;
    return top;
}

Transform* Hierarchy::FindTopParent(Transform* start, int32_t layer) { return FindTopParent(start, MaskOfLayer(layer)); }

SceneObject* Hierarchy::FindTopParentObject(SceneObject* start, uint32_t mask) {
    return ObjectOf(FindTopParent(LiveTransformOf(start), mask));
}

SceneObject* Hierarchy::FindTopParentObject(SceneObject* start, int32_t layer) {
    return ObjectOf(FindTopParent(LiveTransformOf(start), layer));
}

} // namespace toolkit
