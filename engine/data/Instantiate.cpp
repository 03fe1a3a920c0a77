#include "engine/data/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TemplateLibrary.h"

namespace engine {

namespace {
SceneObject* Make(ObjectWorld* w, const TemplateRef& t, SceneObject* parent, const Vector3* position,
                  const Quaternion* rotation) {
    if (!w) return nullptr;
    // Nothing joins an object on its way out.
    if (parent && (parent->IsDying() || !parent->IsAlive())) return nullptr;
    const Template* tpl = t.IsSet() ? w->templates().Find(t.name) : nullptr;
    if (!tpl) {
        Log::Error("Instantiate: no template named \"" + t.name + "\"");
        return nullptr;
    }
    // One engine call: what the copy's Awakes destroy stays readable until it returns,
    // and the copy comes back only if it lived through them.
    ObjectWorld::CallScope call(*w);
    SceneLoader loader(*w);
    SceneObject* obj = loader.Instantiate(*tpl, parent, position, rotation);
    loader.ReportErrors();
    return obj;
}

// A child joins its parent's world; a root without a named world the running one.
ObjectWorld* WorldFor(SceneObject* parent) { return parent ? &parent->world() : ObjectWorld::Current(); }
} // namespace

SceneObject* Instantiate(const TemplateRef& t, SceneObject* parent) {
    // Null position and rotation leave the template's own placement in force.
    return Make(WorldFor(parent), t, parent, nullptr, nullptr);
}

SceneObject* Instantiate(ObjectWorld& world, const TemplateRef& t) { return Make(&world, t, nullptr, nullptr, nullptr); }

SceneObject* Instantiate(const TemplateRef& t, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent) {
    return Make(WorldFor(parent), t, parent, &position, &rotation);
}

} // namespace engine
