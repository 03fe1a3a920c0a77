/*
 * Binds an operation of a component by name, runs it, and writes it back to data. ReadValue checks
 * the component and operation names against the registry at once but leaves the target to a
 * pending reference, as the object may not exist yet. Invoke and WriteValue work from the live
 * target.
 */
#include "engine/data/PersistentCall.h"

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/NearestName.h"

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

bool ReadValue(FieldReader& r, DataNode j, PersistentCall& call) {
    if (j.IsNull()) {
        call = PersistentCall{};
        return true;
    }
    if (!j.Member("target").IsString() || !j.Member("component").IsString() || !j.Member("method").IsString())
        return r.Expected("{\"target\": path, \"component\": name, \"method\": name}", j), false;
    const std::string type = j.Member("component").String();
    const std::string method = j.Member("method").String();
    const ComponentType* ct = ComponentRegistry::Get().Find(type);
    if (!ct) {
        std::vector<std::string> names;
        for (const ComponentType* known : ComponentRegistry::Get().All()) names.push_back(known->name);
        return r.Fail("unknown component \"" + type + "\"" + DidYouMean(type, names)), false;
    }
    if (!ct->FindOperation(method))
        return r.Fail(type + " has no operation \"" + method + "\"" + DidYouMean(method, ct->OperationNames())), false;
    call.method = method;
    // The binder runs later and writes through this pointer, so the call must stay at the same
    // address until the references are bound.
    PersistentCall* target = &call;
    detail::AddPendingRef(r, j.Member("target").String(), [target, ct](SceneObject* o) {
        // Takes the first component of the named type or of one derived from it; false means the
        // object has none.
        for (const auto& c : o->components())
            if (const ComponentType* t = ComponentRegistry::Get().Of(*c); t && t->IsA(ct)) {
                target->target.Reset(c.get());
                return true;
            }
        return false;
    });
    return true;
}

void WriteValue(FieldWriter& w, const PersistentCall& call, DataOut out) {
    Component* c = call.target.get();
    // A call whose target is gone is written as null, so its method name goes with it.
    if (!c) return out.SetNull();
    out.SetObject();
    out.Member("target").SetString(w.PathOfObject(&c->gameObject()));
    out.Member("component").SetString(std::string(ComponentRegistry::Get().NameOf(*c)));
    out.Member("method").SetString(call.method);
}

} // namespace engine
