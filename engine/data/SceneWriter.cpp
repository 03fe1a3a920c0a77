#include "engine/data/SceneWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ObjectWorld.h"
#include "engine/data/FieldWriter.h"
#include "engine/data/Json.h"
#include "engine/data/TemplateLibrary.h"

namespace engine {

using OrderedJson = SceneWriter::OrderedJson;

struct SceneWriter::Node {
    Ref<SceneObject> object;
    OrderedJson entry;  // as in the file; its "children" are rebuilt from `children`
    std::vector<std::unique_ptr<Node>> children;
    Node* parent = nullptr;
    bool instance = false;
    bool hadChildren = false;
    int templateComponents = 0;  // an instance's first components, which its template brings
    int fileComponents = 0;      // the components the entry itself lists
};

// An object that comes from a template: addressed from its instance's entry.
struct SceneWriter::Inner {
    Ref<SceneObject> object;
    Node* instance = nullptr;
    std::string path;          // from the instance's root, by names
    bool addressable = false;  // the path finds this very object
};

struct SceneWriter::State {
    Ref<SceneObject> parent;
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    Vector3 angles{0.f};
    Vector3 scale{1.f};
    std::vector<std::pair<Ref<Component>, OrderedJson>> components;  // by place on the object
};

namespace {

constexpr int kMaxTemplateDepth = 64;
// Keys that hold an object's structure; new placement keys go before them.
const char* const kStructureKeys[] = {"components", "set", "children"};

// Whole numbers are written as such ("1", not "1.0"), and no "-0.0" reaches a file.
OrderedJson Number(double d) {
    if (d == 0.0) return 0;
    if (std::fabs(d) < 1e15 && std::floor(d) == d) return static_cast<int64_t>(d);
    return d;
}

// Floats become the shortest text that reads back as the same float, so 0.3f is written
// 0.3 and not 0.30000001192092896. Doubles that are no float stay as they are.
OrderedJson Tidy(const Json& j) {
    switch (j.type()) {
        case Json::value_t::object: {
            OrderedJson o = OrderedJson::object();
            for (auto& [k, v] : j.items()) o[k] = Tidy(v);
            return o;
        }
        case Json::value_t::array: {
            OrderedJson a = OrderedJson::array();
            for (const Json& v : j) a.push_back(Tidy(v));
            return a;
        }
        case Json::value_t::number_float: {
            const double d = j.get<double>();
            if (!std::isfinite(d)) return nullptr;
            const float f = static_cast<float>(d);
            if (static_cast<double>(f) != d) return d;
            return Number(std::strtod(fmt::format("{}", f).c_str(), nullptr));
        }
        case Json::value_t::string: return j.get<std::string>();
        case Json::value_t::boolean: return j.get<bool>();
        case Json::value_t::number_integer: return j.get<int64_t>();
        case Json::value_t::number_unsigned: return j.get<uint64_t>();
        default: return nullptr;
    }
}

// Placements are worked out from world placements; a hundred-thousandth of a unit or a
// degree is below anything a designer sets, and keeps 2.9999998 from reaching the file.
OrderedJson Snap(float v) { return Number(std::round(static_cast<double>(v) * 1e5) / 1e5); }

OrderedJson Vec(const Vector3& v) { return OrderedJson::array({Snap(v.x), Snap(v.y), Snap(v.z)}); }

// Sets a key, putting a new one before the structure keys so that an entry still reads
// name, placement, components, children.
void SetKey(OrderedJson& obj, const std::string& key, OrderedJson value) {
    if (auto it = obj.find(key); it != obj.end()) {
        *it = std::move(value);
        return;
    }
    OrderedJson out = OrderedJson::object();
    bool placed = false;
    for (auto& [k, v] : obj.items()) {
        const std::string& name = k;  // clang 14 lambdas cannot capture a structured binding
        const bool structural =
            std::any_of(std::begin(kStructureKeys), std::end(kStructureKeys), [&](const char* s) { return name == s; });
        if (structural && !placed && k != key) {
            out[key] = value;
            placed = true;
        }
        out[k] = v;
    }
    if (!placed) out[key] = std::move(value);
    obj = std::move(out);
}

// One line for whatever fits in kLineWidth columns, else one member per line.
constexpr size_t kLineWidth = 100;

std::string OneLine(const OrderedJson& j) {
    if (j.is_array()) {
        if (j.empty()) return "[]";
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + OneLine(j[i]);
        return s + "]";
    }
    if (j.is_object()) {
        if (j.empty()) return "{}";
        std::string s = "{ ";
        bool first = true;
        for (auto& [k, v] : j.items()) {
            s += (first ? "" : ", ") + OrderedJson(k).dump() + ": " + OneLine(v);
            first = false;
        }
        return s + " }";
    }
    return j.dump();
}

void FormatInto(const OrderedJson& j, size_t indent, size_t used, std::string& out) {
    const std::string line = OneLine(j);
    if ((!j.is_array() && !j.is_object()) || indent + used + line.size() <= kLineWidth) {
        out += line;
        return;
    }
    const std::string pad(indent + 2, ' ');
    if (j.is_array()) {
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            out += pad;
            FormatInto(j[i], indent + 2, 0, out);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += std::string(indent, ' ') + "]";
        return;
    }
    out += "{\n";
    size_t i = 0;
    for (auto& [k, v] : j.items()) {
        const std::string key = OrderedJson(k).dump() + ": ";
        out += pad + key;
        FormatInto(v, indent + 2, key.size(), out);
        out += ++i < j.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "}";
}

std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

bool FirstOfItsType(const SceneObject& obj, const Component* c) {
    const ComponentType* type = ComponentRegistry::Get().Of(*c);
    for (const auto& other : obj.components())
        if (other->IsAlive() && ComponentRegistry::Get().Of(*other) == type) return other.get() == c;
    return false;
}

int WorldIndex(const SceneObject* obj) {
    if (const SceneObject* p = obj->parent()) {
        const auto& list = p->children();
        return static_cast<int>(std::find(list.begin(), list.end(), obj) - list.begin());
    }
    const auto roots = obj->world().RootObjects();
    return static_cast<int>(std::find(roots.begin(), roots.end(), obj) - roots.begin());
}

} // namespace

// ---------------------------------------------------------------------------------
// Whole trees

std::string SceneWriter::PathOf(const SceneObject* obj) {
    if (!obj) return "";
    std::string path = obj->name();
    for (const SceneObject* p = obj->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

OrderedJson SceneWriter::WriteFields(Component& c) {
    Json out = Json::object();
    const ComponentType* type = ComponentRegistry::Get().Of(c);
    if (!type) return OrderedJson::object();
    FieldWriter writer(out, [](const SceneObject* o) { return PathOf(o); });
    for (const ComponentType* t : type->Chain())
        if (t->writeFields) t->writeFields(&c, writer);
    return Tidy(out);
}

OrderedJson SceneWriter::WriteObject(const SceneObject& obj) {
    OrderedJson o = OrderedJson::object();
    o["name"] = obj.name();
    if (obj.tag() != "Untagged") o["tag"] = obj.tag();
    const std::string layer = LayerMask::LayerToName(obj.layer());
    o["layer"] = layer.empty() ? OrderedJson(obj.layer()) : OrderedJson(layer);
    if (!obj.activeSelf()) o["active"] = false;
    const Transform& t = obj.transform();
    o["position"] = Vec(t.localPosition());
    o["rotation"] = Vec(t.localEulerAngles());
    o["scale"] = Vec(t.localScale());
    OrderedJson components = OrderedJson::array();
    for (const auto& c : obj.components()) {
        const ComponentType* type = c->IsAlive() ? ComponentRegistry::Get().Of(*c) : nullptr;
        if (!type || !type->create) continue;
        OrderedJson cj = OrderedJson::object();
        cj["type"] = type->name;
        const OrderedJson fields = WriteFields(*c);
        for (auto& [k, v] : fields.items())
            if (k != "type" && k != "enabled") cj[k] = v;
        if (!c->enabled()) cj["enabled"] = false;
        components.push_back(std::move(cj));
    }
    if (!components.empty()) o["components"] = std::move(components);
    OrderedJson children = OrderedJson::array();
    for (const SceneObject* child : obj.children())
        if (child->IsAlive() && !child->IsDestroying()) children.push_back(WriteObject(*child));
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

OrderedJson SceneWriter::WriteScene(const std::vector<SceneObject*>& roots) {
    OrderedJson objects = OrderedJson::array();
    for (const SceneObject* r : roots)
        if (r && r->IsAlive()) objects.push_back(WriteObject(*r));
    return OrderedJson{{"objects", std::move(objects)}};
}

// ---------------------------------------------------------------------------------
// Edit session: binding

SceneWriter::SceneWriter(OrderedJson scene, const std::vector<SceneObject*>& roots, TemplateLibrary& templates)
    : scene_(std::move(scene)), templates_(templates) {
    const auto objects = scene_.is_object() ? scene_.find("objects") : scene_.end();
    if (objects == scene_.end() || !objects->is_array()) {
        errors_.push_back("a scene must be an object with a list \"objects\"");
        return;
    }
    if (objects->size() != roots.size()) {
        errors_.push_back("the file has " + std::to_string(objects->size()) + " objects but " +
                          std::to_string(roots.size()) + " were loaded");
        return;
    }
    for (size_t i = 0; i < roots.size(); ++i) {
        auto node = std::make_unique<Node>();
        BindEntry(*node, (*objects)[i], roots[i], "");
        top_.push_back(std::move(node));
    }
    if (ok()) TakeSnapshot();
}

SceneWriter::~SceneWriter() = default;

int SceneWriter::CountFromTemplate(const std::string& name, const char* key, int depth) {
    const Template* t = depth < kMaxTemplateDepth ? templates_.Find(name) : nullptr;
    if (!t) return -1;
    int n = 0;
    if (auto it = t->root.find(key); it != t->root.end() && it->is_array()) n = static_cast<int>(it->size());
    if (auto it = t->root.find("template"); it != t->root.end() && it->is_string()) {
        const int inner = CountFromTemplate(it->get<std::string>(), key, depth + 1);
        if (inner < 0) return -1;
        n += inner;
    }
    return n;
}

void SceneWriter::BindEntry(Node& node, const OrderedJson& entry, SceneObject* obj, const std::string& where) {
    const std::string path = JoinPath(where, obj ? obj->name() : "?");
    if (!obj || !entry.is_object()) {
        errors_.push_back(path + ": the entry does not match the loaded objects");
        return;
    }
    node.object = obj;
    node.entry = entry;
    nodes_[obj] = &node;
    if (auto it = entry.find("name"); it != entry.end() && it->is_string() && it->get<std::string>() != obj->name()) {
        errors_.push_back(path + ": the file names it \"" + it->get<std::string>() + "\"");
        return;
    }
    const auto kids = entry.find("children");
    node.hadChildren = kids != entry.end();
    const size_t listed = node.hadChildren && kids->is_array() ? kids->size() : 0;
    if (auto c = entry.find("components"); c != entry.end() && c->is_array())
        node.fileComponents = static_cast<int>(c->size());

    int fromTemplate = 0;
    if (auto t = entry.find("template"); t != entry.end()) {
        node.instance = true;
        const std::string name = t->is_string() ? t->get<std::string>() : "";
        fromTemplate = CountFromTemplate(name, "children", 0);
        node.templateComponents = CountFromTemplate(name, "components", 0);
        if (fromTemplate < 0 || node.templateComponents < 0) {
            errors_.push_back(path + ": template \"" + name + "\" cannot be read");
            return;
        }
    }
    const auto& children = obj->children();
    if (children.size() < static_cast<size_t>(fromTemplate) + listed) {
        errors_.push_back(path + ": the entry's children do not match the loaded objects");
        return;
    }
    for (size_t k = 0; k < static_cast<size_t>(fromTemplate); ++k) BindInner(children[k], &node, children[k]->name());
    // Children made at run time (in Awake) follow the listed ones; they are not the file's.
    for (size_t k = 0; k < listed; ++k) {
        auto child = std::make_unique<Node>();
        child->parent = &node;
        BindEntry(*child, (*kids)[k], children[static_cast<size_t>(fromTemplate) + k], path);
        node.children.push_back(std::move(child));
    }
}

void SceneWriter::BindInner(SceneObject* obj, Node* instance, const std::string& relativePath) {
    auto inner = std::make_unique<Inner>();
    inner->object = obj;
    inner->instance = instance;
    inner->path = relativePath;
    inner->addressable = instance->object->Find(relativePath) == obj;
    inner_.push_back(std::move(inner));
    for (SceneObject* c : obj->children()) BindInner(c, instance, relativePath + "/" + c->name());
}

void SceneWriter::TakeSnapshot() {
    before_.clear();
    auto snap = [&](const SceneObject* obj) {
        auto s = std::make_unique<State>();
        s->parent = obj->parent();
        s->position = obj->transform().localPosition();
        s->rotation = obj->transform().localRotation();
        s->angles = obj->transform().localEulerAngles();
        s->scale = obj->transform().localScale();
        for (const auto& c : obj->components())
            s->components.emplace_back(Ref<Component>(c.get()), c->IsAlive() ? WriteFields(*c) : OrderedJson());
        before_[obj] = std::move(s);
    };
    for (const auto& [obj, node] : nodes_)
        if (node->object) snap(obj);
    for (const auto& inner : inner_)
        if (SceneObject* o = inner->object.get()) snap(o);
}

// ---------------------------------------------------------------------------------
// Edit session: carrying changes

int SceneWriter::Update() {
    if (!ok()) return 0;
    std::vector<Node*> order;  // pre-order, taken before anything moves
    std::function<void(const std::vector<std::unique_ptr<Node>>&)> walk = [&](const auto& list) {
        for (const auto& n : list) {
            order.push_back(n.get());
            walk(n->children);
        }
    };
    walk(top_);
    int changed = 0;
    for (Node* n : order)
        if (UpdateEntry(*n)) ++changed;
    for (const auto& in : inner_)
        if (SceneObject* o = in->object.get(); o && UpdateInner(o, *in)) ++changed;

    SortChildren(top_, nullptr);
    for (Node* n : order)
        if (SceneObject* o = n->object.get()) SortChildren(n->children, o);
    TakeSnapshot();
    return changed;
}

bool SceneWriter::UpdateEntry(Node& node) {
    SceneObject* obj = node.object.get();
    if (!obj || obj->IsDestroying()) {
        warnings_.push_back("an object of the file was destroyed; the file keeps it");
        return false;
    }
    const auto found = before_.find(obj);
    if (found == before_.end()) return false;
    const State& before = *found->second;
    bool changed = false;
    bool moved = false;
    const bool sameParent = obj->parent() == before.parent.get();
    if (!sameParent) {
        SceneObject* parent = obj->parent();
        const auto target = parent ? nodes_.find(parent) : nodes_.end();
        const std::string oldPath = JoinPath(PathOf(before.parent.get()), obj->name());
        if (!parent || target != nodes_.end()) {
            Reparent(node, parent ? target->second : nullptr);
            changes_.push_back(oldPath + " -> " + (parent ? PathOf(parent) : std::string("(scene root)")));
            moved = changed = true;
        } else {
            warnings_.push_back(oldPath + ": moved under " + PathOf(parent) +
                                ", which comes from a template; the file keeps it where it was");
        }
    }
    if (moved || sameParent) {
        // Compared as written, so that the rounding of a re-parenting that changed
        // nothing writes nothing.
        const Transform& t = obj->transform();
        std::vector<std::string> keys;
        auto carry = [&](const char* key, const Vector3& now, const Vector3& was) {
            OrderedJson value = Vec(now);
            if (value == Vec(was)) return;
            SetKey(node.entry, key, std::move(value));
            keys.push_back(key);
        };
        carry("position", t.localPosition(), before.position);
        if (t.localRotation() != before.rotation) carry("rotation", t.localEulerAngles(), before.angles);
        carry("scale", t.localScale(), before.scale);
        if (!moved && !keys.empty()) {
            std::string what;
            for (const auto& k : keys) what += (what.empty() ? "" : ", ") + k;
            changes_.push_back(PathOf(obj) + ": " + what);
            changed = true;
        }
    }
    if (CarryFields(obj, before, node, nullptr)) changed = true;
    return changed;
}

bool SceneWriter::UpdateInner(SceneObject* obj, const Inner& inner) {
    const auto found = before_.find(obj);
    if (found == before_.end()) return false;
    const State& before = *found->second;
    const Transform& t = obj->transform();
    const std::string from = " comes from template \"" +
                             inner.instance->entry.value("template", std::string()) + "\" of " +
                             PathOf(inner.instance->object.get());
    if (obj->parent() != before.parent.get())
        warnings_.push_back(JoinPath(PathOf(before.parent.get()), obj->name()) + ": was moved to " + PathOf(obj->parent()) +
                            ", but it" + from + "; the file keeps it where it was");
    else if (t.localPosition() != before.position || t.localRotation() != before.rotation ||
             t.localScale() != before.scale)
        warnings_.push_back(PathOf(obj) + ": its placement" + from + "; the file cannot hold the change");
    return CarryFields(obj, before, *inner.instance, &inner);
}

bool SceneWriter::CarryFields(SceneObject* obj, const State& before, Node& owner, const Inner* inner) {
    bool changed = false;
    for (size_t k = 0; k < before.components.size(); ++k) {
        Component* c = before.components[k].first.get();
        if (!c || c->IsDestroying()) continue;
        const OrderedJson& old = before.components[k].second;
        const OrderedJson now = WriteFields(*c);
        if (now == old) continue;
        std::vector<std::string> keys;
        // "type" and "enabled" are the entry's own keys, never a field's.
        for (auto& [key, value] : now.items())
            if (key != "type" && key != "enabled" && (!old.contains(key) || old[key] != value)) keys.push_back(key);
        if (keys.empty()) continue;
        const ComponentType* type = ComponentRegistry::Get().Of(*c);
        const std::string name = type ? type->name : std::string(ComponentRegistry::Get().NameOf(*c));

        OrderedJson* target = nullptr;
        const int index = static_cast<int>(k);
        std::string problem;
        if (inner || (owner.instance && index < owner.templateComponents)) {
            // Fields of template components go into the instance's "set", which reaches
            // the first component of a class on its object.
            if (inner && !inner->addressable)
                problem = "another object of the template has the same path";
            else if (!FirstOfItsType(*obj, c))
                problem = "it is not the first " + name + " on its object";
            else {
                if (!owner.entry.contains("set")) SetKey(owner.entry, "set", OrderedJson::object());
                OrderedJson& set = owner.entry["set"];
                const std::string key = inner ? inner->path + ":" + name : name;
                if (!set.contains(key)) set[key] = OrderedJson::object();
                target = &set[key];
            }
        } else {
            const int listed = index - (owner.instance ? owner.templateComponents : 0);
            auto list = owner.entry.find("components");
            if (listed < owner.fileComponents && list != owner.entry.end() &&
                (*list)[static_cast<size_t>(listed)].value("type", std::string()) == name)
                target = &(*list)[static_cast<size_t>(listed)];
            else
                problem = "it was added at run time";
        }
        std::string what;
        for (const auto& key : keys) what += (what.empty() ? "" : ", ") + name + "." + key;
        if (!target) {
            warnings_.push_back(PathOf(obj) + ": " + what + " changed, but " + problem + "; the file keeps its value");
            continue;
        }
        for (const auto& key : keys) (*target)[key] = now[key];
        changes_.push_back(PathOf(obj) + ": " + what);
        changed = true;
    }
    return changed;
}

void SceneWriter::Reparent(Node& node, Node* newParent) {
    auto& from = node.parent ? node.parent->children : top_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &node; });
    if (it == from.end()) return;
    std::unique_ptr<Node> owned = std::move(*it);
    from.erase(it);
    node.parent = newParent;
    (newParent ? newParent->children : top_).push_back(std::move(owned));
}

void SceneWriter::SortChildren(std::vector<std::unique_ptr<Node>>& list, SceneObject* parent) {
    // Entries that really are children of `parent` take the world's order among their
    // own slots; an entry the file had to keep elsewhere keeps its slot.
    std::vector<size_t> slots;
    std::vector<std::unique_ptr<Node>> placed;
    for (size_t i = 0; i < list.size(); ++i) {
        SceneObject* o = list[i]->object.get();
        if (o && o->parent() == parent) {
            slots.push_back(i);
            placed.push_back(std::move(list[i]));
        }
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return WorldIndex(a->object.get()) < WorldIndex(b->object.get());
    });
    for (size_t i = 0; i < slots.size(); ++i) list[slots[i]] = std::move(placed[i]);
}

// ---------------------------------------------------------------------------------
// Edit session: the result

OrderedJson SceneWriter::Assemble(const Node& node) const {
    OrderedJson e = node.entry;
    if (!node.children.empty()) {
        OrderedJson kids = OrderedJson::array();
        for (const auto& c : node.children) kids.push_back(Assemble(*c));
        SetKey(e, "children", std::move(kids));
    } else if (node.hadChildren) {
        e["children"] = OrderedJson::array();
    } else {
        e.erase("children");
    }
    return e;
}

OrderedJson SceneWriter::scene() const {
    if (!ok()) return scene_;
    OrderedJson out = scene_;
    OrderedJson objects = OrderedJson::array();
    for (const auto& n : top_) objects.push_back(Assemble(*n));
    out["objects"] = std::move(objects);
    return out;
}

std::string SceneWriter::Dump() const { return Format(scene()); }

std::string SceneWriter::Format(const OrderedJson& j) {
    std::string out;
    FormatInto(j, 0, 0, out);
    return out + "\n";
}

} // namespace engine
