/*
 * Carries changes made to the live objects of a loaded scene back into the scene's JSON. The
 * constructor pairs the file's entries with the loaded objects by position and takes a snapshot;
 * Update compares the objects with that snapshot, edits the entries and takes a new one. Objects
 * that a template brings have no entry, so their changed fields go into the "set" of the instance
 * they belong to, and what the file cannot hold becomes a warning. scene() and Dump put the
 * entries together again on request, leaving the document and text first given as they were. While
 * ok() is false, Update does nothing and both return what was given.
 */
#include "engine/data/SceneEditSession.h"

#include <algorithm>
#include <functional>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ObjectWorld.h"
#include "engine/data/JsonFormat.h"
#include "engine/data/JsonTextEdit.h"
#include "engine/data/SceneWriter.h"
#include "engine/data/TemplateLibrary.h"

namespace engine {

// An object entry of the file with the live object it stands for. Nodes own their children through
// unique_ptr, so a node's address holds while lists grow, sort or trade nodes; `parent` and nodes_
// rely on that.
struct SceneEditSession::Node {
    Ref<SceneObject> object;
    OrderedJson entry;  // as in the file; its "children" are rebuilt from `children`
    Nodes children;
    Node* parent = nullptr;
    bool instance = false;
    // Tells an entry that had a "children" key from one that had none, so that an emptied list is
    // written as [] and an absent one stays absent.
    bool hadChildren = false;
    int templateComponents = 0;  // an instance's first components, which its template brings
    int fileComponents = 0;      // the components the entry itself lists
};

// An object that comes from a template: addressed from its instance's entry.
struct SceneEditSession::Inner {
    Ref<SceneObject> object;
    Node* instance = nullptr;
    std::string path;          // from the instance's root, by names
    bool addressable = false;  // the path finds this very object
};

// What an object looked like at the last snapshot. The rotation decides whether the object has
// turned; the angles beside it are what the file spells.
struct SceneEditSession::State {
    Ref<SceneObject> parent;
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    Vector3 angles{0.f};
    Vector3 scale{1.f};
    std::vector<std::pair<Ref<Component>, OrderedJson>> components;  // by place on the object
};

namespace {

// Ends the count for a template that is based on itself, directly or through others, which would
// otherwise recurse without end.
constexpr int kMaxTemplateDepth = 64;
// Keys that hold an object's structure; new placement keys go before them.
const char* const kStructureKeys[] = {"components", "set", "children"};

// Sets a key, putting a new one before the structure keys so that an entry still reads
// name, placement, components, children.
void SetKey(OrderedJson& obj, const std::string& key, OrderedJson value) {
    if (auto it = obj.find(key); it != obj.end()) {
        *it = std::move(value);
        return;
    }
    // A new key of an ordered object lands at its end, so the object is rebuilt to put it earlier:
    // "position" added to name, components gives name, position, components.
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

std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// "a, b, c", each item after `prefix`: how a change names what changed.
std::string ListOf(const std::vector<std::string>& items, const std::string& prefix = "") {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + prefix + item;
    return out;
}

// Types are compared exactly, so a derived component does not count as its base, and components no
// longer alive are passed over.
bool FirstOfItsType(const SceneObject& obj, const Component* c) {
    const ComponentType* type = ComponentRegistry::Get().Of(*c);
    for (const auto& other : obj.components())
        if (other->IsAlive() && ComponentRegistry::Get().Of(*other) == type) return other.get() == c;
    return false;
}

// The place of an object among its siblings, or among the world's roots when it has no parent.
// Each call searches the list from the start.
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
// Binding

SceneEditSession::SceneEditSession(OrderedJson scene, const std::vector<SceneObject*>& roots,
                                   TemplateLibrary& templates, std::string text)
    : scene_(std::move(scene)), text_(std::move(text)), templates_(templates) {
    const auto objects = scene_.is_object() ? scene_.find("objects") : scene_.end();
    if (objects == scene_.end() || !objects->is_array()) {
        errors_.push_back("a scene must be an object with a list \"objects\"");
        return;
    }
    // Entries and objects are paired by index alone, so with unequal counts no pairing could be
    // relied on.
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

SceneEditSession::~SceneEditSession() = default;

// Counts the items under `key` that an instance gets from its template and from the templates that
// one is based on: 2 of its own and 3 from its base make 5. A template without the key adds 0; one
// that cannot be found, or too deep a chain, makes the whole result -1.
int SceneEditSession::CountFromTemplate(const std::string& name, const char* key, int depth) {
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

// Walks an entry and its object side by side, filling the node and recording each mismatch in
// errors_. A mismatch ends the work on that entry, but its siblings are still bound, so one pass
// can report several faults.
void SceneEditSession::BindEntry(Node& node, const OrderedJson& entry, SceneObject* obj, const std::string& where) {
    const std::string path = JoinPath(where, obj ? obj->name() : "?");
    if (!obj || !entry.is_object()) {
        errors_.push_back(path + ": the entry does not match the loaded objects");
        return;
    }
    node.object = obj;
    node.entry = entry;
    nodes_[obj] = &node;
    // The names must agree, as a sign that the pairing by position has not slipped.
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
    // More children than expected are accepted, since Awake may have added some; fewer means that
    // an entry has no object.
    if (children.size() < static_cast<size_t>(fromTemplate) + listed) {
        errors_.push_back(path + ": the entry's children do not match the loaded objects");
        return;
    }
    // The template's children come first. With 2 from the template and 3 listed, children 0 and 1
    // are bound as inner objects and 2 to 4 to the entries.
    for (size_t k = 0; k < static_cast<size_t>(fromTemplate); ++k) BindInner(children[k], &node, children[k]->name());
    // Children made at run time (in Awake) follow the listed ones; they are not the file's.
    for (size_t k = 0; k < listed; ++k) {
        auto child = std::make_unique<Node>();
        child->parent = &node;
        BindEntry(*child, (*kids)[k], children[static_cast<size_t>(fromTemplate) + k], path);
        node.children.push_back(std::move(child));
    }
}

void SceneEditSession::BindInner(SceneObject* obj, Node* instance, const std::string& relativePath) {
    auto inner = std::make_unique<Inner>();
    inner->object = obj;
    inner->instance = instance;
    inner->path = relativePath;
    // Siblings that share a name share a path, and Find can return only one of them. The others
    // cannot be reached from "set", which CarryFields reports when their fields change.
    inner->addressable = instance->object->Find(relativePath) == obj;
    inner_.push_back(std::move(inner));
    for (SceneObject* c : obj->children()) BindInner(c, instance, relativePath + "/" + c->name());
}

// Replaces the whole baseline, so objects that are gone drop out of it. It is keyed by raw
// pointer, and the Ref of each node or inner object is checked before the object is touched.
void SceneEditSession::TakeSnapshot() {
    before_.clear();
    auto snap = [&](const SceneObject* obj) {
        auto s = std::make_unique<State>();
        s->parent = obj->parent();
        s->position = obj->transform().localPosition();
        s->rotation = obj->transform().localRotation();
        s->angles = obj->transform().localEulerAngles();
        s->scale = obj->transform().localScale();
        // A component that is not alive still gets a slot, with null for its fields: CarryFields
        // tells template, listed and run-time components apart by their index.
        for (const auto& c : obj->components())
            s->components.emplace_back(Ref<Component>(c.get()),
                                       c->IsAlive() ? SceneWriter::WriteFields(*c) : OrderedJson());
        before_[obj] = std::move(s);
    };
    for (const auto& [obj, node] : nodes_)
        if (node->object) snap(obj);
    for (const auto& inner : inner_)
        if (SceneObject* o = inner->object.get()) snap(o);
}

// ---------------------------------------------------------------------------------
// Carrying changes

int SceneEditSession::Update() {
    if (!ok()) return 0;
    // UpdateEntry may move nodes from one list to another, which would upset a walk over the lists
    // themselves.
    std::vector<Node*> order;  // pre-order, taken before anything moves
    std::function<void(const Nodes&)> walk = [&](const Nodes& list) {
        for (const auto& n : list) {
            order.push_back(n.get());
            walk(n->children);
        }
    };
    walk(top_);
    // Counts objects, not single changes. A new order among siblings reaches the entries through
    // SortChildren without adding to the count.
    int changed = 0;
    for (Node* n : order)
        if (UpdateEntry(*n)) ++changed;
    for (const auto& in : inner_)
        if (SceneObject* o = in->object.get(); o && UpdateInner(o, *in)) ++changed;

    // Sorting waits until every node has been moved, since a moved node is merely appended to its
    // new parent's list.
    SortChildren(top_, nullptr);
    for (Node* n : order)
        if (SceneObject* o = n->object.get()) SortChildren(n->children, o);
    // The new baseline also takes in changes that could only be warned about, so a field or
    // placement the file cannot hold is not warned of again until it changes once more.
    TakeSnapshot();
    return changed;
}

const SceneEditSession::State* SceneEditSession::Before(const SceneObject* obj) const {
    const auto found = before_.find(obj);
    return found == before_.end() ? nullptr : found->second.get();
}

// Carries one entry's parent, placement and fields, in that order, since whether the placement may
// be written depends on what became of the move. Returns whether the entry took a change.
bool SceneEditSession::UpdateEntry(Node& node) {
    SceneObject* obj = node.object.get();
    if (!obj || obj->IsDestroying()) {
        warnings_.push_back("an object of the file was destroyed; the file keeps it");
        return false;
    }
    const State* found = Before(obj);
    if (!found) return false;
    const State& before = *found;
    bool changed = false;
    bool moved = false;
    const bool sameParent = obj->parent() == before.parent.get();
    if (!sameParent) {
        SceneObject* parent = obj->parent();
        const auto target = parent ? nodes_.find(parent) : nodes_.end();
        const std::string oldPath = JoinPath(SceneWriter::PathOf(before.parent.get()), obj->name());
        // A move can be written when the new parent is the scene root or has an entry of its own.
        // Otherwise the entry stays under its old parent.
        if (!parent || target != nodes_.end()) {
            Reparent(node, parent ? target->second : nullptr);
            changes_.push_back(oldPath + " -> " + (parent ? SceneWriter::PathOf(parent) : std::string("(scene root)")));
            moved = changed = true;
        } else {
            warnings_.push_back(oldPath + ": moved under " + SceneWriter::PathOf(parent) +
                                ", which comes from a template; the file keeps it where it was");
        }
    }
    // Placement is local to the parent. If the file had to keep the old parent, values measured
    // from the new one would put the object elsewhere, so they are not carried.
    if (moved || sameParent) {
        // Compared as written, so that the rounding of a re-parenting that changed
        // nothing writes nothing.
        const Transform& t = obj->transform();
        std::vector<std::string> keys;
        auto carry = [&](const char* key, const Vector3& now, const Vector3& was) {
            OrderedJson value = SceneWriter::WriteVector(now);
            if (value == SceneWriter::WriteVector(was)) return;
            SetKey(node.entry, key, std::move(value));
            keys.push_back(key);
        };
        carry("position", t.localPosition(), before.position);
        // One rotation can be spelled by different Euler angles, so the quaternions are compared
        // first; an object that has not turned keeps the angles the file gives it.
        if (t.localRotation() != before.rotation) carry("rotation", t.localEulerAngles(), before.angles);
        carry("scale", t.localScale(), before.scale);
        // A move has its own line in changes_ already, so the placement that came with it is
        // written but not listed.
        if (!moved && !keys.empty()) {
            changes_.push_back(SceneWriter::PathOf(obj) + ": " + ListOf(keys));
            changed = true;
        }
    }
    if (CarryFields(obj, before, node, nullptr)) changed = true;
    return changed;
}

// An object from a template has no entry for its parent or placement, so changes to those only
// give a warning. Its fields can still be carried, through the entry of the instance.
bool SceneEditSession::UpdateInner(SceneObject* obj, const Inner& inner) {
    const State* found = Before(obj);
    if (!found) return false;
    const State& before = *found;
    const Transform& t = obj->transform();
    const std::string from = " comes from template \"" +
                             inner.instance->entry.value("template", std::string()) + "\" of " +
                             SceneWriter::PathOf(inner.instance->object.get());
    if (obj->parent() != before.parent.get())
        warnings_.push_back(JoinPath(SceneWriter::PathOf(before.parent.get()), obj->name()) + ": was moved to " +
                            SceneWriter::PathOf(obj->parent()) + ", but it" + from +
                            "; the file keeps it where it was");
    else if (t.localPosition() != before.position || t.localRotation() != before.rotation ||
             t.localScale() != before.scale)
        warnings_.push_back(SceneWriter::PathOf(obj) + ": its placement" + from + "; the file cannot hold the change");
    return CarryFields(obj, before, *inner.instance, &inner);
}

// Writes changed component fields to the place in `owner` that sets them; `inner` is null when the
// object has an entry of its own. A component is looked up by its index in the snapshot, so one
// added since then is not looked at until the next Update.
bool SceneEditSession::CarryFields(SceneObject* obj, const State& before, Node& owner, const Inner* inner) {
    bool changed = false;
    for (size_t k = 0; k < before.components.size(); ++k) {
        Component* c = before.components[k].first.get();
        if (!c || c->IsDestroying()) continue;
        const OrderedJson& old = before.components[k].second;
        const OrderedJson now = SceneWriter::WriteFields(*c);
        if (now == old) continue;
        std::vector<std::string> keys;
        // Only keys whose value differs are carried, so fields that the entry leaves out and
        // nobody changed stay out of the file.
        for (auto& [key, value] : now.items())
            if (!SceneWriter::IsEntryKey(key) && (!old.contains(key) || old[key] != value)) keys.push_back(key);
        if (keys.empty()) continue;
        const ComponentType* type = ComponentRegistry::Get().Of(*c);
        const std::string name = type ? type->name : std::string(ComponentRegistry::Get().NameOf(*c));

        OrderedJson* target = nullptr;
        const int index = static_cast<int>(k);
        std::string problem;
        // Template components come before listed ones. With 2 from the template and 1 listed,
        // indexes 0 and 1 go to "set", index 2 is the first listed component, and index 3 was
        // added at run time.
        if (inner || (owner.instance && index < owner.templateComponents)) {
            // Fields of template components go into the instance's "set", which reaches
            // the first component of a class on its object.
            if (inner && !inner->addressable)
                problem = "another object of the template has the same path";
            else if (!FirstOfItsType(*obj, c))
                problem = "it is not the first " + name + " on its object";
            else {
                if (!owner.entry.contains("set")) SetKey(owner.entry, "set", OrderedJson::object());
                // Taken only after SetKey, which may rebuild the entry and would leave an earlier
                // reference dangling. The same holds for `target`, taken once its key exists.
                OrderedJson& set = owner.entry["set"];
                // A component on the instance's root goes by its class alone, as "ArcherShoot";
                // one on the inner object "Bow" is "Bow:ArcherShoot".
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
        const std::string what = ListOf(keys, name + ".");
        if (!target) {
            warnings_.push_back(SceneWriter::PathOf(obj) + ": " + what + " changed, but " + problem +
                                "; the file keeps its value");
            continue;
        }
        for (const auto& key : keys) (*target)[key] = now[key];
        changes_.push_back(SceneWriter::PathOf(obj) + ": " + what);
        changed = true;
    }
    return changed;
}

// Hands the node and all below it to another list, or to the top one when newParent is null. When
// a parent and its child trade places, the two own each other for a moment: the parent goes under
// the child first, and the child's own turn in Update then moves it out.
void SceneEditSession::Reparent(Node& node, Node* newParent) {
    auto& from = node.parent ? node.parent->children : top_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &node; });
    if (it == from.end()) return;
    // Ownership is taken before the erase, which would otherwise destroy the node and its
    // children.
    std::unique_ptr<Node> owned = std::move(*it);
    from.erase(it);
    node.parent = newParent;
    (newParent ? newParent->children : top_).push_back(std::move(owned));
}

void SceneEditSession::SortChildren(Nodes& list, SceneObject* parent) {
    // Entries that really are children of `parent` take the world's order among their
    // own slots; an entry the file had to keep elsewhere keeps its slot.
    std::vector<size_t> slots;
    Nodes placed;
    // With entries A, K, B, where K's object is gone or has another parent, and the world order B,
    // A, the result is B, K, A. Slots emptied here stay null until the last loop refills them.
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
// The result

OrderedJson SceneEditSession::Assemble(const Nodes& list) const {
    OrderedJson out = OrderedJson::array();
    for (const auto& n : list) out.push_back(Assemble(*n));
    return out;
}

// The entry's own "children" date from the time of binding, so the copy gets them anew from the
// nodes, which hold the moves and the new order.
OrderedJson SceneEditSession::Assemble(const Node& node) const {
    OrderedJson e = node.entry;
    if (!node.children.empty())
        SetKey(e, "children", Assemble(node.children));
    else if (node.hadChildren)
        e["children"] = OrderedJson::array();
    else
        e.erase("children");
    return e;
}

OrderedJson SceneEditSession::scene() const {
    if (!ok()) return scene_;
    // scene_ itself stays as it was read: the other keys of the document come from it, and Dump
    // needs it as the state that the text parses to.
    OrderedJson out = scene_;
    out["objects"] = Assemble(top_);
    return out;
}

std::string SceneEditSession::Dump() const {
    if (!ok()) return text_.empty() ? FormatJson(scene_) : text_;
    // With a text, the difference between the first document and the present one is patched into
    // it, so repeated calls do not build on each other. Without one, the whole scene is laid out
    // afresh.
    return text_.empty() ? FormatJson(scene()) : PatchJsonText(text_, scene_, scene());
}

} // namespace engine
