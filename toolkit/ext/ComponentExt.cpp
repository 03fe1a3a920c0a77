#include "toolkit/ext/ComponentExt.h"

#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataDocument.h"
#include "engine/data/FieldReader.h"
#include "engine/data/FieldWriter.h"
#include "engine/data/LoadContext.h"

namespace toolkit {

engine::Component* ComponentExt::CopyOwnFields(engine::Component* comp, const engine::Component* other) {
    if (!comp || !other) return nullptr;
    if (typeid(*comp) != typeid(*other)) return nullptr;
    if (comp == other) return comp;
    const engine::ComponentType* type = engine::ComponentRegistry::Get().Of(*comp);
    // An unregistered class declares no fields the engine knows of: nothing to copy.
    if (!type || !type->writeFields || !type->readFields) return comp;

    // References travel as tokens that are bound straight back to the same targets.
    std::unordered_map<std::string, engine::SceneObject*> targets;
    engine::DataDocument data;
    engine::FieldWriter writer(data.out(), [&targets](const engine::SceneObject* o) {
        std::string token(1, '#');
        token += std::to_string(o->InstanceId());
        targets[token] = const_cast<engine::SceneObject*>(o);
        return token;
    });
    // Writing only reads the fields; the visitor interface is just not const.
    type->writeFields(const_cast<engine::Component*>(other), writer);

    engine::LoadContext ctx;
    engine::FieldReader reader(data.node(), ctx, comp->gameObject().name(), "", &comp->gameObject(), nullptr);
    type->readFields(comp, reader);
    for (const auto& ref : ctx.refs)
        if (auto it = targets.find(ref.path); it != targets.end()) ref.bind(it->second);
    return comp;
}

} // namespace toolkit
