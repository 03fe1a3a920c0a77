#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class SceneObject;
class TemplateLibrary;

// Writes scene objects in the scene data format (docs/scene-format.md).
//
// Two uses:
//
// - WriteObject / WriteScene write whole trees: every object with its placement and
//   every component with all the fields of its class chain, references as scene paths.
//   Loaded objects do not remember the templates they came from, so a template instance
//   comes out written in full.
//
// - An edit session keeps a designer's own scene file in step with the objects loaded
//   from it. It binds each object entry of the file to its loaded object, notes every
//   object's state, and after tools have changed the objects, Update() carries only the
//   changes into the file's JSON: a re-parented entry moves into its new parent's
//   "children" with a local placement that keeps its world placement, changed placement
//   keys and changed component fields are rewritten in place. Everything else stays as
//   the designer wrote it, key order included: template instances stay template
//   instances, fields left at their template values stay unwritten, comments stay.
//   Objects that come from a template have no entry of their own; a changed field of
//   theirs goes into the instance's "set" ("child/path:Component"), but the format has
//   no way to say that such an object moved, so those changes are reported in
//   warnings() and left out (as an editor refuses to restructure a template instance).
//
// The session needs the objects exactly as the loader made them from this JSON: a load
// with errors leaves faulty objects out and cannot be bound.
class SceneWriter {
public:
    using OrderedJson = nlohmann::ordered_json;

    // Whole trees
    static OrderedJson WriteObject(const SceneObject& obj);
    static OrderedJson WriteScene(const std::vector<SceneObject*>& roots);
    // All fields of the component's class and its bases, in one object.
    static OrderedJson WriteFields(Component& c);
    // "Level/Ground": the names from the root down.
    static std::string PathOf(const SceneObject* obj);
    // Text for a designer: what fits in 100 columns on one line, the rest one member per
    // line with 2-space indents; a final newline.
    static std::string Format(const OrderedJson& j);

    // Edit session. `roots` are the objects the loader made from `scene`'s "objects", in
    // order; `templates` resolves the instances' templates.
    SceneWriter(OrderedJson scene, const std::vector<SceneObject*>& roots, TemplateLibrary& templates);
    ~SceneWriter();
    SceneWriter(const SceneWriter&) = delete;
    SceneWriter& operator=(const SceneWriter&) = delete;

    // Why binding failed; empty when the session is usable.
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

    // Carries the changes made since construction (or the last Update) into the JSON and
    // returns how many objects changed. Each change is described in changes(); what the
    // format cannot hold, in warnings().
    int Update();
    // The scene as it now stands, and as text (Format).
    OrderedJson scene() const;
    std::string Dump() const;
    const std::vector<std::string>& changes() const { return changes_; }
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    struct Node;
    struct Inner;
    struct State;

    void BindEntry(Node& node, const OrderedJson& entry, SceneObject* obj, const std::string& where);
    void BindInner(SceneObject* obj, Node* instance, const std::string& relativePath);
    int CountFromTemplate(const std::string& name, const char* key, int depth);
    void TakeSnapshot();
    bool UpdateEntry(Node& node);
    bool UpdateInner(SceneObject* obj, const Inner& inner);
    bool CarryFields(SceneObject* obj, const State& before, Node& owner, const Inner* inner);
    void Reparent(Node& node, Node* newParent);
    void SortChildren(std::vector<std::unique_ptr<Node>>& list, SceneObject* parent);
    OrderedJson Assemble(const Node& node) const;

    OrderedJson scene_;
    TemplateLibrary& templates_;
    std::vector<std::unique_ptr<Node>> top_;
    std::map<const SceneObject*, Node*> nodes_;
    std::vector<std::unique_ptr<Inner>> inner_;  // in the order bound: instance by instance, depth first
    std::map<const SceneObject*, std::unique_ptr<State>> before_;
    std::vector<std::string> errors_;
    std::vector<std::string> changes_;
    std::vector<std::string> warnings_;
};

} // namespace engine
