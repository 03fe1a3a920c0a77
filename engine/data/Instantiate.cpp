#include "engine/data/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TemplateLibrary.h"

namespace engine {

namespace {
SceneObject* Make(const TemplateRef& t, SceneObject* parent, const Vector3* position, const Quaternion* rotation) {
    // A child joins its parent's world; a root the running one.
    ObjectWorld* w = parent ? &parent->world() : ObjectWorld::Current();
    if (!w) return nullptr;
    const Template* tpl = t.IsSet() ? w->templates().Find(t.name) : nullptr;
    if (!tpl) {
        Log::Error("Instantiate: no template named \"" + t.name + "\"");
        return nullptr;
    }
    SceneLoader loader(*w);
    SceneObject* obj = loader.Instantiate(*tpl, parent, position, rotation);
    loader.ReportErrors();
    return obj;
}
} // namespace

SceneObject* Instantiate(const TemplateRef& t, SceneObject* parent) { return Make(t, parent, nullptr, nullptr); }

SceneObject* Instantiate(const TemplateRef& t, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent) {
    return Make(t, parent, &position, &rotation);
}

} // namespace engine
