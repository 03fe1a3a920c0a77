#include "engine/data/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TemplateLibrary.h"

namespace engine {

namespace {
SceneObject* Make(const TemplateRef& t, SceneObject* parent, const Vector3* position, const Quaternion* rotation) {
    World* w = World::Current();
    if (!w) return nullptr;
    const Template* tpl = t.Get();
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
