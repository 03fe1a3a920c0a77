#include "engine/data/PersistentCall.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

bool PersistentCall::Invoke() const {
    Component* c = target.get();
    if (!c) return false;
    const ComponentType* t = ComponentRegistry::Get().Of(*c);
    const Operation* op = t ? t->FindOperation(method) : nullptr;
    if (!op) return false;
    (*op)(c);
    return true;
}

bool ReadValue(FieldReader& r, const Json& j, PersistentCall& call) {
    if (j.is_null()) {
        call = PersistentCall{};
        return true;
    }
    if (!j.is_object() || !j.contains("target") || !j.contains("component") || !j.contains("method") ||
        !j["target"].is_string() || !j["component"].is_string() || !j["method"].is_string())
        return r.Fail("expected {\"target\": path, \"component\": name, \"method\": name}"), false;
    const std::string type = j["component"].get<std::string>();
    const std::string method = j["method"].get<std::string>();
    const ComponentType* ct = ComponentRegistry::Get().Find(type);
    if (!ct) return r.Fail("unknown component \"" + type + "\""), false;
    if (!ct->FindOperation(method)) return r.Fail(type + " has no operation \"" + method + "\""), false;
    call.method = method;
    PersistentCall* target = &call;
    detail::AddPendingRef(r, j["target"].get<std::string>(), [target, ct](SceneObject* o) {
        for (const auto& c : o->components())
            if (const ComponentType* t = ComponentRegistry::Get().Of(*c); t && t->IsA(ct)) {
                target->target.Reset(c.get());
                return true;
            }
        return false;
    });
    return true;
}

Json WriteValue(FieldWriter& w, const PersistentCall& call) {
    Component* c = call.target.get();
    if (!c) return Json(nullptr);
    Json j;
    j["target"] = w.PathOfObject(&c->gameObject());
    j["component"] = std::string(c->TypeName());
    j["method"] = call.method;
    return j;
}

} // namespace engine
