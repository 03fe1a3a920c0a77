/*
 * Turns live object trees into ordered JSON with the keys that SceneLoader reads. WriteScene calls
 * WriteObject for each living root; that writes the placement, has WriteFields gather each
 * component's values, and calls itself for the children. No state is kept between calls.
 */
#include "engine/data/SceneWriter.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/data/FieldWriter.h"
#include "engine/data/JsonFormat.h"

namespace engine {

std::string SceneWriter::PathOf(const SceneObject* obj) {
    if (!obj) return "";
    std::string path = obj->name();
    for (const SceneObject* p = obj->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

bool SceneWriter::IsEntryKey(std::string_view key) { return key == "type" || key == "enabled"; }

// Placements are worked out from world placements; a hundred-thousandth of a unit or a
// degree is below anything a designer sets, and keeps 2.9999998 from reaching the file.
OrderedJson SceneWriter::WriteVector(const Vector3& v) {
    // Rounding runs in double, because a float cannot hold most decimals exactly: 0.1f widens to
    // about 0.1000000015 and comes out as 0.1.
    auto snap = [](float x) { return JsonNumber(std::round(static_cast<double>(x) * 1e5) / 1e5); };
    return OrderedJson::array({snap(v.x), snap(v.y), snap(v.z)});
}

OrderedJson SceneWriter::WriteFields(Component& c) {
    Json out = Json::object();
    const ComponentType* type = ComponentRegistry::Get().Of(c);
    if (!type) return OrderedJson::object();
    FieldWriter writer(out, [](const SceneObject* o) { return PathOf(o); });
    for (const ComponentType* t : type->Chain())
        if (t->writeFields) t->writeFields(&c, writer);
    return TidyFloats(out);
}

OrderedJson SceneWriter::WriteObject(const SceneObject& obj) {
    OrderedJson o = OrderedJson::object();
    o["name"] = obj.name();
    if (obj.tag() != "Untagged") o["tag"] = obj.tag();
    const std::string layer = LayerMask::LayerToName(obj.layer());
    // A layer without a name is written as its number, which the loader accepts as well.
    o["layer"] = layer.empty() ? OrderedJson(obj.layer()) : OrderedJson(layer);
    if (!obj.activeSelf()) o["active"] = false;
    const Transform& t = obj.transform();
    o["position"] = WriteVector(t.localPosition());
    o["rotation"] = WriteVector(t.localEulerAngles());
    o["scale"] = WriteVector(t.localScale());
    OrderedJson components = OrderedJson::array();
    for (const auto& c : obj.components()) {
        // Classes without a create function are skipped along with dead components, since the
        // loader would refuse them as abstract.
        const ComponentType* type = c->IsAlive() ? ComponentRegistry::Get().Of(*c) : nullptr;
        if (!type || !type->create) continue;
        OrderedJson cj = OrderedJson::object();
        cj["type"] = type->name;
        const OrderedJson fields = WriteFields(*c);
        // A field that happens to be called "type" or "enabled" must not overwrite the entry's own
        // key.
        for (auto& [k, v] : fields.items())
            if (!IsEntryKey(k)) cj[k] = v;
        if (!c->enabled()) cj["enabled"] = false;
        components.push_back(std::move(cj));
    }
    if (!components.empty()) o["components"] = std::move(components);
    OrderedJson children = OrderedJson::array();
    // A child that is being destroyed is left out with its whole subtree.
    for (const SceneObject* child : obj.children())
        if (child->IsAlive() && !child->IsDestroying()) children.push_back(WriteObject(*child));
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

OrderedJson SceneWriter::WriteScene(const std::vector<SceneObject*>& roots) {
    OrderedJson objects = OrderedJson::array();
    // The list may hold null or dead objects; they are passed over.
    for (const SceneObject* r : roots)
        if (r && r->IsAlive()) objects.push_back(WriteObject(*r));
    return OrderedJson{{"objects", std::move(objects)}};
}

} // namespace engine
