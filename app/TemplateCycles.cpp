#include "TemplateCycles.h"

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/LoadContext.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/world/World.h"

namespace app {

namespace {

// One way a template leads to another.
struct Edge {
    std::string to;
    std::string where;  // object path inside the template
    std::string field;  // the naming field, or "template" for an include
    bool spawns;
};

// The templates a template's own data includes, with where.
void Includes(const nlohmann::json& object, const std::string& path, std::vector<Edge>& out) {
    if (!object.is_object()) return;
    const std::string name = object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>() : "Object";
    const std::string here = path.empty() ? name : path + "/" + name;
    if (auto t = object.find("template"); t != object.end() && t->is_string()) out.push_back({t->get<std::string>(), here, "template", false});
    if (auto c = object.find("children"); c != object.end() && c->is_array())
        for (const auto& child : *c) Includes(child, here, out);
}

} // namespace

std::vector<std::string> TemplateCycles(const std::filesystem::path& assetsDir) {
    engine::Log::Clear();
    engine::WorldOptions o;
    o.assetsDir = assetsDir;
    o.echoLog = false;
    engine::World world(o);
    // Copies are made as the game makes them: with the start scene's services there.
    if (std::filesystem::exists(world.AssetPath("scenes/StartScene.json"))) world.LoadSceneNow("StartScene");

    std::map<std::string, std::vector<Edge>> edges;
    std::map<std::string, std::string> files;
    for (const std::string& name : world.templates().Names()) {
        const engine::Template* t = world.templates().Find(name);
        if (!t) continue;  // broken: the checker reports it
        files[name] = t->file.string();
        auto& out = edges[name];
        Includes(t->root, "", out);
        engine::SceneLoader loader(world);
        engine::SceneObject* copy = loader.Instantiate(*t, nullptr);
        // Only what this template's own data names: an included one has its own edges.
        for (const auto& use : loader.templateUses())
            if (use.file == t->file.string()) out.push_back({use.name, use.where, use.field, true});
        if (copy) world.DestroyImmediate(copy);
    }
    world.Shutdown();
    engine::Log::Clear();

    // From each template, the first path back to it that spawns on the way (depth
    // first, in the order of the data).
    std::vector<std::string> faults;
    for (const auto& entry : edges) {
        const std::string& start = entry.first;  // a name, not a binding: lambdas take it
        std::vector<const Edge*> path;
        std::map<std::string, bool> seen;
        std::function<bool(const std::string&)> reach = [&](const std::string& from) {
            for (const Edge& e : edges[from]) {
                path.push_back(&e);
                if (e.to == start) {
                    for (const Edge* p : path)
                        if (p->spawns) return true;
                } else if (edges.count(e.to) && !seen[e.to]) {
                    seen[e.to] = true;
                    if (reach(e.to)) return true;
                }
                path.pop_back();
            }
            return false;
        };
        if (!reach(start)) continue;
        std::string chain = start;
        for (const Edge* e : path) chain += (e->spawns ? " > (" + e->field + ") " : " > ") + e->to;
        const engine::LoadError fault{files[start], path.front()->where, path.front()->field,
                                      "template \"" + start + "\" makes copies of itself without end (" + chain + ")", false};
        faults.push_back(fault.ToString());
    }
    return faults;
}

} // namespace app
