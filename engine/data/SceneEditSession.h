#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"

namespace engine {

class SceneObject;
class TemplateLibrary;

// Keeps a designer's own scene file in step with the objects loaded from it, for the
// layout tool (docs/scene-format.md describes the file).
//
// It binds each object entry of the file to its loaded object, notes every object's
// state, and after tools have changed the objects, Update() carries only the changes
// into the file's JSON: a re-parented entry moves into its new parent's "children" with
// a local placement that keeps its world placement, changed placement keys and changed
// component fields are rewritten in place (written as SceneWriter writes them).
// Everything else stays as the designer wrote it, key order included: template
// instances stay template instances, fields left at their template values stay
// unwritten, comments stay. Objects that come from a template have no entry of their
// own; a changed field of theirs goes into the instance's "set" ("child/path:Component"),
// but the format has no way to say that such an object moved, so those changes are
// reported in warnings() and left out (as an editor refuses to restructure a template
// instance).
//
// The session needs the objects exactly as the loader made them from this JSON: a load
// with errors leaves faulty objects out and cannot be bound.
class SceneEditSession {
public:
    // `roots` are the objects the loader made from `scene`'s "objects", in order;
    // `templates` resolves the instances' templates. With the `text` the scene was read
    // from, Dump() writes the changes into that text and leaves every other line as it was.
    SceneEditSession(OrderedJson scene, const std::vector<SceneObject*>& roots, TemplateLibrary& templates,
                     std::string text = {});
    ~SceneEditSession();
    SceneEditSession(const SceneEditSession&) = delete;
    SceneEditSession& operator=(const SceneEditSession&) = delete;

    // Why binding failed; empty when the session is usable.
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

    // Carries the changes made since construction (or the last Update) into the JSON and
    // returns how many objects changed. Each change is described in changes(); what the
    // format cannot hold, in warnings().
    int Update();
    // The scene as it now stands, and as text: the file's own text with only the changed
    // lines rewritten (PatchJsonText), or FormatJson's without it.
    OrderedJson scene() const;
    std::string Dump() const;
    const std::vector<std::string>& changes() const { return changes_; }
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    struct Node;
    struct Inner;
    struct State;
    using Nodes = std::vector<std::unique_ptr<Node>>;

    // Binding
    void BindEntry(Node& node, const OrderedJson& entry, SceneObject* obj, const std::string& where);
    void BindInner(SceneObject* obj, Node* instance, const std::string& relativePath);
    int CountFromTemplate(const std::string& name, const char* key, int depth);
    void TakeSnapshot();
    // Carrying changes
    const State* Before(const SceneObject* obj) const;
    bool UpdateEntry(Node& node);
    bool UpdateInner(SceneObject* obj, const Inner& inner);
    bool CarryFields(SceneObject* obj, const State& before, Node& owner, const Inner* inner);
    void Reparent(Node& node, Node* newParent);
    void SortChildren(Nodes& list, SceneObject* parent);
    // The result
    OrderedJson Assemble(const Nodes& list) const;
    OrderedJson Assemble(const Node& node) const;

    OrderedJson scene_;
    std::string text_;
    TemplateLibrary& templates_;
    Nodes top_;
    std::map<const SceneObject*, Node*> nodes_;
    std::vector<std::unique_ptr<Inner>> inner_;  // in the order bound: instance by instance, depth first
    std::map<const SceneObject*, std::unique_ptr<State>> before_;
    std::vector<std::string> errors_;
    std::vector<std::string> changes_;
    std::vector<std::string> warnings_;
};

} // namespace engine
