/*
 * Builds live objects in a world from scene JSON or from a template, gathering faults in one list
 * as it goes instead of stopping at the first. Both ways in bracket the recursive BuildObject()
 * with BeginLoading() and EndLoading(), then call Finish(), which binds the references noted on
 * the way, removes faulty objects and only then wakes the components left. The steps share ctx_
 * (current file, faults, pending references, roots), made_, faulty_ and expanding_, the chain of
 * templates being built. Sizes are worked out from the JSON before an instance is made, so an
 * oversized one is refused without creating anything.
 */
#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <functional>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/ObjectWorld.h"
#include "engine/data/JsonFile.h"
#include "engine/data/NearestName.h"
#include "engine/data/SceneWriter.h"
#include "engine/data/TemplateLibrary.h"

namespace engine {

namespace {
// Limits that keep a broken or hostile file from exhausting the stack or the memory
// (docs/scene-format.md lists them).
constexpr int kMaxDepth = 64;                  // objects inside objects, template levels included
// The limit itself is allowed: 10000 objects pass and 10001 are refused.
constexpr size_t kMaxTemplateObjects = 10000;  // objects one template instance may expand to
constexpr size_t kMaxLoadObjects = 50000;      // objects one scene file or one instancing may make
// Placement far outside any level would only feed the physics numbers it cannot use.
constexpr float kMaxPosition = 1e6f;
// Checked as a range from -10000 to 10000, so negative scales within it are accepted.
constexpr float kMaxScale = 1e4f;

// Skips the slash when either side is empty: "Crate" and "Lid" give "Crate/Lid", "" and "Crate"
// give "Crate", "Crate" and "" give "Crate". ApplyOverrides() needs the last case for overrides on
// the instance itself.
std::string Join(const std::string& parent, const std::string& name) {
    if (name.empty()) return parent;
    return parent.empty() ? name : parent + "/" + name;
}

// The keys an object entry may hold; a template instance may hold two more.
const std::vector<std::string>& ObjectKeys() {
    static const std::vector<std::string> kKeys = {"name",     "tag",   "layer",      "active",   "position",
                                                   "rotation", "scale", "components", "children", "comment"};
    return kKeys;
}
// Starts from ObjectKeys(), so a key added there is accepted on template instances too.
const std::vector<std::string>& InstanceKeys() {
    static const std::vector<std::string> kKeys = [] {
        std::vector<std::string> keys = ObjectKeys();
        keys.insert(keys.end(), {"template", "set"});
        return keys;
    }();
    return kKeys;
}

// The classes data can name: those that can be made.
std::vector<std::string> CreatableComponents() {
    // Abstract types are left out so that a suggestion does not name a type AddComponents() would
    // refuse.
    std::vector<std::string> names;
    for (const ComponentType* t : ComponentRegistry::Get().All())
        if (t->create) names.push_back(t->name);
    return names;
}

// Counts descendants at all depths but not the object itself, so a lone object gives 0.
size_t CountBelow(const SceneObject& obj) {
    size_t n = 0;
    for (const SceneObject* c : obj.children()) n += 1 + CountBelow(*c);
    return n;
}
} // namespace

// A fault with a known line is a syntax fault and prints as "a.json:3:7: message". Others are
// placed by object and field, as in "a.json: Crate/Lid (tag): expected a text", with empty parts
// left out.
std::string LoadError::ToString() const {
    if (line > 0) return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
    std::string s = file;
    if (!objectPath.empty()) s += ": " + objectPath;
    if (!field.empty()) s += " (" + field + ")";
    return s + ": " + message;
}

// The fault is filed under the context's current file, which BuildObject() switches while it is
// inside a template.
void LoadContext::Error(const std::string& objectPath, const std::string& field, const std::string& message) {
    errors.push_back({file, objectPath, field, message, false});
}

// Warnings go into the same list as errors, in the order they arise; only the last flag tells them
// apart.
void LoadContext::Warning(const std::string& objectPath, const std::string& field, const std::string& message) {
    errors.push_back({file, objectPath, field, message, true});
}

SceneLoader::SceneLoader(ObjectWorld& world) : world_(world) {}

// Warnings do not count. Nothing in this file empties the list, so errors of earlier loads with
// the same loader count as well.
bool SceneLoader::HasErrors() const {
    return std::any_of(ctx_.errors.begin(), ctx_.errors.end(), [](const LoadError& e) { return !e.warning; });
}

void SceneLoader::ReportErrors() const {
    for (const auto& e : ctx_.errors) {
        if (e.warning)
            Log::Warning(e.ToString());
        else
            Log::Error(e.ToString());
    }
}

// A line above 0 means the file was read but is not valid JSON, so the fault carries its place;
// otherwise the file is reported as one that cannot be opened. In both cases no object is made and
// `roots` is untouched.
bool SceneLoader::LoadSceneFile(const std::filesystem::path& file, std::vector<SceneObject*>* roots) {
    std::string error;
    JsonSyntaxError syntax;
    auto json = ReadJsonFile(file, &error, &syntax);
    if (!json) {
        ctx_.file = file.string();
        if (syntax.place.line > 0)
            ctx_.errors.push_back({file.string(), "", "", syntax.message, false, syntax.place.line, syntax.place.column});
        else
            ctx_.errors.push_back({file.string(), "", "", "cannot be opened", false});
        return false;
    }
    return LoadSceneJson(*json, file.string(), roots);
}

// A false result does not mean that nothing was made. Only a missing "objects" list stops the
// load; after other faults the sound objects remain in the world and are still appended to
// `roots`.
bool SceneLoader::LoadSceneJson(const Json& scene, const std::string& fileName, std::vector<SceneObject*>* roots) {
    ctx_.file = fileName;
    const Json* objects = nullptr;
    if (scene.is_object()) {
        auto it = scene.find("objects");
        if (it != scene.end() && it->is_array()) objects = &*it;
    }
    if (!objects) {
        ctx_.Error("", "", "a scene must be an object with a list \"objects\"");
        return false;
    }
    // An unknown key at the top is an error, so the load will return false, but the objects are
    // built all the same.
    for (auto it = scene.begin(); it != scene.end(); ++it)
        if (it.key() != "objects" && it.key() != "comment")
            ctx_.Error("", it.key(), "unknown key" + DidYouMean(it.key(), {"objects", "comment"}));
    fileRead_ = true;
    built_ = 0;
    world_.BeginLoading();
    // A root that could not be made gives null and is skipped, so the entries after it are still
    // built and checked.
    for (const Json& o : *objects)
        if (SceneObject* r = BuildObject(o, nullptr, "", nullptr, 0)) ctx_.roots.push_back(r);
    world_.EndLoading();
    // Finish() clears ctx_.roots and destroys faulty objects, so the roots are held here by
    // references that can be tested afterwards; those destroyed are not handed to the caller.
    std::vector<Ref<SceneObject>> made(ctx_.roots.begin(), ctx_.roots.end());
    Finish();
    if (roots)
        for (const auto& r : made)
            if (r) roots->push_back(r.get());
    return !HasErrors();
}

// Returns null when the template is too large, its root cannot be made, or Finish() removes the
// root as faulty. A null position or rotation keeps the template's own placement relative to the
// parent.
SceneObject* SceneLoader::Instantiate(const Template& t, SceneObject* parent, const Vector3* position,
                                      const Quaternion* rotation) {
    ctx_.file = t.file.string();
    built_ = 0;
    SceneObject* root = nullptr;
    world_.BeginLoading();
    // This check is what bounds the object count here: with the template on expanding_,
    // BuildObject() does not consult Budget().
    if (const size_t n = TemplateSize(&t, 0); n > kMaxTemplateObjects) {
        ctx_.Error(t.name, "template", "expands to more than " + std::to_string(kMaxTemplateObjects) + " objects");
    } else {
        // Being on the chain from the start lets BuildObject() notice when something inside
        // includes this same template again.
        expanding_.push_back(&t);
        root = BuildObject(t.root, parent, "", nullptr, 0, true);
        expanding_.pop_back();
    }
    if (root) {
        // References inside the template start from the root object, not from its name, so
        // renaming it before they are resolved does not break them.
        root->SetName(root->name() + "(Clone)");
        if (position) root->transform().SetPosition(*position);
        if (rotation) root->transform().SetRotation(*rotation);
        ctx_.roots.push_back(root);
    }
    world_.EndLoading();
    // Finish() may destroy the root, and this reference then yields null where the plain pointer
    // would dangle.
    Ref<SceneObject> result(root);
    Finish();
    return result.get();
}

// Makes one entry and, recursively, its children. An entry with "template" builds the template's
// root through a second call and applies its own keys on top; another entry creates its object
// directly. `base` is the object that references are resolved from, null for entries written in a
// scene file, and `templateRoot` makes the new object the base for what lies below it. Null means
// that the entry's own object was not made; faults found later only mark the object, which stays
// until Finish().
SceneObject* SceneLoader::BuildObject(const Json& j, SceneObject* parent, const std::string& parentPath,
                                      SceneObject* base, int depth, bool templateRoot) {
    if (!j.is_object()) {
        ctx_.Error(parentPath, "", "an object entry must be a JSON object");
        return nullptr;
    }
    std::string name = "Object";
    if (const Json* it = FindMember(j, "name")) {
        if (it->is_string())
            name = it->get<std::string>();
        else
            ctx_.Error(Join(parentPath, "?"), "name", "expected a text");
    }

    // A template instance: build the template's tree, then apply this entry on top.
    if (const Json* it = FindMember(j, "template")) {
        // An unnamed instance appears here as "Object"; once the template's root exists,
        // instancePath uses that root's name instead.
        const std::string path = Join(parentPath, name);
        if (!it->is_string()) {
            ctx_.Error(path, "template", "expected a template name");
            return nullptr;
        }
        const std::string& wanted = it->get_ref<const std::string&>();
        const Template* t = world_.templates().Find(wanted);
        if (!t) {
            // A template that is there but does not read has its own fault; this one only follows.
            if (world_.templates().HasFile(wanted))
                ctx_.Error(path, "template", "template \"" + wanted + "\" cannot be read (its own fault says why)");
            else
                ctx_.Error(path, "template",
                           "no template named \"" + wanted + "\"" + DidYouMean(wanted, world_.templates().Names()));
            return nullptr;
        }
        // expanding_ runs from the outermost template inward. If A includes B and B includes A,
        // the second A is found on the chain and the fault reads "A > B > A".
        if (std::find(expanding_.begin(), expanding_.end(), t) != expanding_.end()) {
            std::string chain;
            for (const Template* e : expanding_) chain += e->name + " > ";
            ctx_.Error(path, "template", "template \"" + t->name + "\" includes itself (" + chain + t->name + ")");
            return nullptr;
        }
        if (depth >= kMaxDepth) {
            ctx_.Error(path, "template", "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
            return nullptr;
        }
        // Counted before anything is made: a template that includes another twice, which
        // includes another twice..., grows exponentially with every level.
        const size_t size = TemplateSize(t, depth + 1);
        // Take a template of one object, and further templates that each hold two of the one
        // before under a root: the sizes run 1, 3, 7 and so on, to 8191 at the twelfth step and
        // 16383 at the thirteenth, which is refused here.
        if (size > kMaxTemplateObjects) {
            ctx_.Error(path, "template",
                       "\"" + t->name + "\" expands to more than " + std::to_string(kMaxTemplateObjects) + " objects");
            return nullptr;
        }
        // The outermost instance pays for everything inside it.
        if (expanding_.empty() && !Budget(path, size)) return nullptr;
        // Faults inside the template must name the template's file, while those in this entry's
        // own keys, applied further down, must name the file the entry stands in. The old name is
        // therefore put back right after the nested build.
        const std::string savedFile = ctx_.file;
        ctx_.file = t->file.string();
        expanding_.push_back(t);
        // The null base and the true flag start a new scope: references in the template resolve
        // from its own root, not from the surrounding tree.
        SceneObject* obj = BuildObject(t->root, parent, parentPath, nullptr, depth + 1, true);
        expanding_.pop_back();
        ctx_.file = savedFile;
        if (!obj) return nullptr;
        const std::string instancePath = Join(parentPath, FindMember(j, "name") ? name : obj->name());
        CheckKeys(j, obj, instancePath, true);
        // Runs after the template's tree is complete, so the entry's values replace those the
        // template gave.
        ApplyObjectKeys(j, obj, instancePath, true);
        // The order matters. "set" comes after "components", so it can reach a component this
        // entry adds, and before "children", so its paths cannot reach children this entry adds.
        // All three pass the outer `base`, since they are written in the surrounding file and
        // their references are relative to that.
        if (const Json* c = FindMember(j, "components")) AddComponents(*c, obj, instancePath, base);
        if (const Json* s = FindMember(j, "set")) ApplyOverrides(*s, obj, instancePath, base);
        if (const Json* ch = FindMember(j, "children")) {
            if (!ch->is_array())
                ctx_.Error(instancePath, "children", "expected a list of objects");
            else
                for (const Json& c : *ch) BuildObject(c, obj, instancePath, base, depth + 1);
        }
        return obj;
    }

    const std::string path = Join(parentPath, name);
    if (depth >= kMaxDepth) {
        ctx_.Error(path, "children", "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    // Objects inside a template were paid for when its outermost instance was counted.
    if (expanding_.empty() && !Budget(path, 1)) return nullptr;
    SceneObject* obj = world_.CreateObject(name, parent);
    // References inside a template are relative to the template's root.
    SceneObject* myBase = templateRoot ? obj : base;
    ApplyObjectKeys(j, obj, path, false);
    // Components are made before the children are built, so within a plain entry made_ lists a
    // parent's components ahead of its children's.
    if (const Json* c = FindMember(j, "components")) AddComponents(*c, obj, path, myBase);
    if (const Json* ch = FindMember(j, "children")) {
        if (!ch->is_array())
            ctx_.Error(path, "children", "expected a list of objects");
        else
            for (const Json& c : *ch) BuildObject(c, obj, path, myBase, depth + 1);
    }
    CheckKeys(j, obj, path, false);
    return obj;
}

// An unknown key costs the whole object, since it is marked faulty and Finish() removes it. The
// loop goes on after a fault so that all wrong keys are named in one load.
void SceneLoader::CheckKeys(const Json& j, SceneObject* obj, const std::string& path, bool instance) {
    const std::vector<std::string>& known = instance ? InstanceKeys() : ObjectKeys();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (std::find(known.begin(), known.end(), k) != known.end()) continue;
        if (k == "set")
            ctx_.Error(path, k, "only a template instance (an entry with \"template\") takes \"set\"");
        else
            ctx_.Error(path, k, "unknown key" + DidYouMean(k, known));
        MarkFaulty(obj);
    }
}

// Charges objects to the current load, all or nothing. With 49990 charged, an instance of 20 is
// refused because 50010 exceeds the limit, and the count stays at 49990, so a later single object
// still fits. The overrun is reported once, not per refused entry.
bool SceneLoader::Budget(const std::string& path, size_t objects) {
    if (built_ + objects <= kMaxLoadObjects) {
        built_ += objects;
        return true;
    }
    if (!overBudget_)
        ctx_.Error(path, "", "the file makes more than " + std::to_string(kMaxLoadObjects) +
                                 " objects; this one and the rest beyond the limit are left out");
    overBudget_ = true;
    return false;
}

// Works from the JSON alone and creates nothing. An instance counts as its template's size plus
// its own children: a template of 5 objects with two plain children added gives 7. Entries that
// cannot be built, such as one naming an unknown template, count as at least 1.
size_t SceneLoader::CountObjects(const Json& j, int depth) {
    if (!j.is_object() || depth >= kMaxDepth) return 1;
    size_t n = 1;
    if (const Json* t = FindMember(j, "template"); t && t->is_string())
        if (const Template* tpl = world_.templates().Find(t->get<std::string>())) n = TemplateSize(tpl, depth + 1);
    if (const Json* ch = FindMember(j, "children"); ch && ch->is_array())
        for (const Json& c : *ch) {
            n += CountObjects(c, depth + 1);
            if (n > kMaxLoadObjects) return n;  // far enough: stop before the sum can overflow
        }
    return n;
}

// Sizes are remembered per template, so one that is used in many places is walked once. counting_
// holds the templates now being walked and ends the recursion when one contains itself.
size_t SceneLoader::TemplateSize(const Template* t, int depth) {
    if (auto it = sizes_.find(t); it != sizes_.end()) return it->second;
    // A template met again inside itself is reported when it is built.
    if (std::find(counting_.begin(), counting_.end(), t) != counting_.end()) return 1;
    counting_.push_back(t);
    const size_t n = CountObjects(t->root, depth);
    counting_.pop_back();
    sizes_[t] = n;
    return n;
}

// Changes only what the entry states. On an instance the object already carries the template's
// values, so an entry with just a "position" keeps the template's scale, tag and layer. The name
// is set here only for instances, as a plain object got its name on creation.
void SceneLoader::ApplyObjectKeys(const Json& j, SceneObject* obj, const std::string& path, bool instance) {
    if (instance)
        if (const Json* it = FindMember(j, "name"); it && it->is_string()) obj->SetName(it->get<std::string>());
    // The comma joins MarkFaulty() to the report within one branch, so an object with a refused
    // tag is also left out.
    if (const Json* it = FindMember(j, "tag")) {
        if (!it->is_string())
            ctx_.Error(path, "tag", "expected a text"), MarkFaulty(obj);
        else if (!ProjectSettings::Get().HasTag(it->get<std::string>()))
            ctx_.Error(path, "tag",
                       "unknown tag \"" + it->get<std::string>() + "\"" +
                           DidYouMean(it->get<std::string>(), ProjectSettings::Get().tags)),
                MarkFaulty(obj);
        else
            obj->SetTag(it->get<std::string>());
    }
    // Takes a layer name or a whole number from 0 to 31. The starting -1 makes a value of another
    // type, such as true, fail the same range check as an unknown name.
    if (const Json* it = FindMember(j, "layer")) {
        int layer = -1;
        if (it->is_string())
            layer = LayerMask::NameToLayer(it->get<std::string>());
        else if (it->is_number_integer())
            layer = it->get<int>();
        if (layer < 0 || layer > 31)
            ctx_.Error(path, "layer",
                       "unknown layer " + it->dump() +
                           (it->is_string() ? DidYouMean(it->get<std::string>(), ProjectSettings::Get().LayerNames())
                                            : std::string())),
                MarkFaulty(obj);
        else
            obj->SetLayer(layer);
    }
    if (const Json* it = FindMember(j, "active")) {
        if (!it->is_boolean())
            ctx_.Error(path, "active", "expected true or false"), MarkFaulty(obj);
        else
            obj->SetActive(it->get<bool>());
    }
    // Placement keys are read through a reader so faults are worded alike.
    LoadContext& ctx = ctx_;
    FieldReader r(j, ctx, path, "", obj, nullptr);
    // Position and scale start from the object's present values because they are written back
    // below whether or not the entry has the keys.
    Vector3 pos = obj->transform().localPosition();
    const bool hasRot = FindMember(j, "rotation") != nullptr;
    // The angles are worked out only where they are set.
    Vector3 rot = hasRot ? obj->transform().localEulerAngles() : Vector3(0.f);
    Vector3 scale = obj->transform().localScale();
    r("position", pos);
    r("rotation", rot);
    r("scale", scale);
    r.Within("position", pos, -kMaxPosition, kMaxPosition);
    r.Within("scale", scale, -kMaxScale, kMaxScale);
    if (!r.ok()) MarkFaulty(obj);
    obj->transform().SetLocalPosition(pos);
    // Without the key `rot` is merely zero, and writing it would wipe out the rotation a template
    // gave.
    if (hasRot) obj->transform().SetLocalEulerAngles(rot);
    obj->transform().SetLocalScale(scale);
}

// A component that cannot be made is skipped and the rest of the list is still read, so one load
// shows the faults of all of them. The object is marked faulty either way.
void SceneLoader::AddComponents(const Json& list, SceneObject* obj, const std::string& path, SceneObject* base) {
    if (!list.is_array()) {
        ctx_.Error(path, "components", "expected a list of components");
        MarkFaulty(obj);
        return;
    }
    const ComponentRegistry& registry = ComponentRegistry::Get();
    for (const Json& cj : list) {
        const Json* typeKey = FindMember(cj, "type");
        if (!typeKey || !typeKey->is_string()) {
            ctx_.Error(path, "components", "each component needs a \"type\" name");
            MarkFaulty(obj);
            continue;
        }
        const std::string& type = typeKey->get_ref<const std::string&>();
        const ComponentType* ct = registry.Find(type);
        if (!ct || !ct->create) {
            ctx_.Error(path, type, ct ? "is abstract" : "unknown component" + DidYouMean(type, CreatableComponents()));
            MarkFaulty(obj);
            continue;
        }
        Component* c = obj->AddComponent(ct->create());
        // Noted so that Finish() can wake it; waking it here would run it before its references
        // are bound.
        made_.emplace_back(c);
        if (!ReadComponent(cj, c, registry.Of(*c), obj, path, base, true)) MarkFaulty(obj);
    }
}

// Fills one component from its JSON, both for new components and for "set" overrides. One reader
// serves the whole type chain, so it gathers the keys and the faults of all levels. Returns false
// if a field failed or the type is unknown to the registry.
bool SceneLoader::ReadComponent(const Json& j, Component* c, const ComponentType* ct, SceneObject* obj,
                                const std::string& path, SceneObject* base, bool reportUnused) {
    if (!ct) return false;
    FieldReader r(j, ctx_, path, ct->name, obj, base);
    for (const ComponentType* t : ct->Chain())
        if (t->readFields) t->readFields(c, r);
    if (const Json* it = FindMember(j, "enabled")) {
        if (it->is_boolean())
            c->SetEnabled(it->get<bool>());
        else
            ctx_.Error(path, ct->name + ".enabled", "expected true or false, found " + DataNode::Of(*it).Describe()),
                r.MarkFailed();
    }
    // Must follow the loop over the chain: before it, keys belonging to a type not yet read would
    // be reported as unknown.
    if (reportUnused) r.ReportUnknownKeys({"type", "enabled", "comment"});
    return r.ok();
}

// Applies the "set" of an instance to components its tree already has; it adds none. Any fault
// marks the instance rather than the child, so the instance is left out as a whole.
void SceneLoader::ApplyOverrides(const Json& set, SceneObject* instance, const std::string& path,
                                 SceneObject* base) {
    if (!set.is_object()) {
        ctx_.Error(path, "set", "expected an object of \"[child/path:]Component\" keys");
        MarkFaulty(instance);
        return;
    }
    for (auto& [key, fields] : set.items()) {
        if (key == "comment") continue;  // for people, as everywhere
        // Splits at the last colon: "Lid/Hinge:Light" gives the path "Lid/Hinge" and the type
        // "Light", and a colon within a child's name stays in the path. A key without a colon is a
        // type on the instance itself.
        const size_t colon = key.rfind(':');
        const std::string childPath = colon == std::string::npos ? "" : key.substr(0, colon);
        const std::string type = colon == std::string::npos ? key : key.substr(colon + 1);
        SceneObject* target = instance->Find(childPath);
        const ComponentType* ct = ComponentRegistry::Get().Find(type);
        Component* c = nullptr;
        if (target && ct)
            for (const auto& comp : target->components())
                if (ComponentRegistry::Get().Of(*comp) == ct) {
                    c = comp.get();
                    break;
                }
        if (!target || !c || !fields.is_object()) {
            ctx_.Error(path, "set." + key, WhyNotSet(instance, target, childPath, type, ct, fields));
            MarkFaulty(instance);
            continue;
        }
        if (!ReadComponent(fields, c, ct, target, Join(path, childPath), base, true)) MarkFaulty(instance);
    }
}

// Words the fault for an override that ApplyOverrides() refused. The causes are tested in order,
// so the last return is reached only when child, type and fields are all in order and the
// component itself is missing.
std::string SceneLoader::WhyNotSet(const SceneObject* instance, const SceneObject* target,
                                   const std::string& childPath, const std::string& type, const ComponentType* ct,
                                   const Json& fields) {
    if (!target) {
        std::vector<std::string> children;
        std::function<void(const SceneObject&, const std::string&)> walk = [&](const SceneObject& o,
                                                                             const std::string& at) {
            for (const SceneObject* ch : o.children()) {
                children.push_back(Join(at, ch->name()));
                walk(*ch, children.back());
            }
        };
        walk(*instance, "");
        return "the instance has no child \"" + childPath + "\"" + DidYouMean(childPath, children);
    }
    if (!ct) return "unknown component \"" + type + "\"" + DidYouMean(type, CreatableComponents());
    if (!fields.is_object()) return "expected an object of fields, found " + DataNode::Of(fields).Describe();
    std::vector<std::string> here;
    for (const auto& comp : target->components()) here.emplace_back(ComponentRegistry::Get().NameOf(*comp));
    return "\"" + (childPath.empty() ? instance->name() : childPath) + "\" has no " + type + DidYouMean(type, here);
}

// With a base, the path is relative to it. Otherwise the roots of this load are tried before the
// whole world, so an object of the same name from elsewhere does not win. "/Door/Lock" looks for a
// root "Door" and then "Lock" below it; if that root has no "Lock", the next root named "Door" is
// tried. ctx_.roots must still be filled, so Finish() clears it only after resolving.
SceneObject* SceneLoader::Resolve(const LoadContext::PendingRef& ref) const {
    if (ref.base) return ref.base->Find(ref.path);
    std::string_view p = ref.path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    const size_t slash = p.find('/');
    const std::string_view first = p.substr(0, slash);
    for (SceneObject* r : ctx_.roots) {
        if (r->name() != first || !r->IsAlive()) continue;
        if (slash == std::string_view::npos) return r;
        if (SceneObject* o = r->Find(p.substr(slash + 1))) return o;
    }
    return world_.FindByPath(ref.path);
}

// Only notes the object, so that building goes on and its other faults are found too. Keeping each
// object once gives it a single warning in Finish().
void SceneLoader::MarkFaulty(SceneObject* obj) {
    for (const auto& f : faulty_)
        if (f.get() == obj) return;
    faulty_.emplace_back(obj);
}

// Ends a load once all objects exist, which is why a reference may point to an object further down
// in the file. References come first because one that fails adds to faulty_; removal follows, so
// that no component of a faulty object is awakened.
void SceneLoader::Finish() {
    for (const auto& ref : ctx_.refs) {
        SceneObject* target = Resolve(ref);
        if (!target) {
            ctx_.errors.push_back({ref.file, ref.where, ref.field, "no object at \"" + ref.path + "\"", false});
            MarkFaulty(ref.owner);
        } else if (!ref.bind(target)) {
            ctx_.errors.push_back(
                {ref.file, ref.where, ref.field, "\"" + ref.path + "\" has no component of the referenced kind", false});
            MarkFaulty(ref.owner);
        }
    }
    ctx_.refs.clear();
    // Faulty objects are left out whole, before anything of theirs is awakened; the log
    // says what is missing from play.
    for (const auto& o : faulty_) {
        if (!o) continue;
        // Counting and naming need the tree intact, so all warnings are written before the first
        // object is destroyed. If a faulty object has three below it, one of them faulty too, both
        // get a warning, and the second loop skips the one that went with its parent.
        const size_t below = CountBelow(*o);
        ctx_.Warning(SceneWriter::PathOf(o.get()), "",
                     below == 0 ? std::string("left out for its faults")
                                : "left out for its faults, with the " + std::to_string(below) + " object" +
                                      (below == 1 ? "" : "s") + " below it");
    }
    for (const auto& o : faulty_)
        if (o) world_.DestroyImmediate(o.get());
    faulty_.clear();
    ctx_.roots.clear();
    std::vector<Component*> alive;
    // Components of the objects just destroyed now read as null and drop out here.
    for (const auto& c : made_)
        if (c) alive.push_back(c.get());
    std::vector<Ref<Component>> handles;
    // Empties made_ before any component code runs and keeps references that can be tested
    // afterwards, as a component may be gone once the others have been awakened.
    handles.swap(made_);
    world_.AwakeComponents(alive);
    if (checkConfig_) {
        // Runs after awakening, so these faults do not remove the object. They are errors
        // nonetheless, and make LoadSceneJson() return false.
        for (const auto& h : handles) {
            Component* c = h.get();
            if (!c) continue;
            std::vector<std::string> faults;
            c->ConfigurationFaults(faults);
            const std::string path = SceneWriter::PathOf(&c->gameObject());
            for (auto& f : faults) ctx_.Error(path, std::string(ComponentRegistry::Get().NameOf(*c)), f);
        }
    }
}

} // namespace engine
