// skybeam-layout: the level designers' layout command.
//
//   skybeam-layout SCENE                                         sorts the scenery into its groups
//   skybeam-layout SCENE --run OBJECT_PATH Component.Operation   runs a designer operation
//
// SCENE is a scene name inside assets/scenes ("Level_3") or the path of a .json file.
// The scene is loaded into a world, the tool changes the loaded objects, and only those
// changes are carried back into the designer's file (see engine/data/SceneEditSession.h):
// the lines of what changed are rewritten and every other line stays as it was. The file
// is replaced atomically; a file with faults is left untouched.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/JsonFile.h"
#include "engine/data/NearestName.h"
#include "engine/data/SceneEditSession.h"
#include "engine/data/SceneLoader.h"
#include "engine/world/World.h"
#include "game/islands/EditorLayout.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: skybeam-layout SCENE [--run OBJECT_PATH Component.Operation] [--assets-dir DIR]\n"
    "  SCENE          a scene name in assets/scenes (Level_3) or a path to a .json file\n"
    "  (no --run)     moves the level's scenery into its groups under /Level, by layer\n"
    "                 (EditorLayout.FillLevelStructure)\n"
    "  --run          runs a designer operation on the object at OBJECT_PATH; an object\n"
    "                 without that component gets one for the run, and the file never sees it\n"
    "  --assets-dir   the assets folder (default: the build's, or the one holding the file)\n"
    "  --help         shows this and the designer operations\n"
    "Only what the tool changed is written back, into the lines it changed.\n"
    "example: centre a crate of level 1 on the path (x = 0):\n"
    "  skybeam-layout Level_1 --run /Level/Ground/Islands/Island_1/Crate_3 MoveBounds.MoveLRCenter\n";

struct Options {
    std::string scene;
    std::string objectPath;
    std::string operation;  // "Component.Operation"; empty: FillLevelStructure
    std::string assetsDir;
    bool help = false;
};

int Fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "skybeam-layout: %s\n", message.c_str());
    return code;
}

// Every designer operation, by component: what --run may run.
std::string DesignerOperations() {
    std::string out;
    for (const engine::ComponentType* t : engine::ComponentRegistry::Get().All()) {
        const auto ops = t->OperationNames(true);
        if (ops.empty() || !t->create) continue;
        out += "  " + t->name + ":";
        for (const auto& op : ops) out += " " + op;
        out += "\n";
    }
    return out;
}

std::optional<Options> Parse(int argc, char** argv, std::string* error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--run") {
            // An empty operation would mean the default layout: never a silent stand-in.
            if (i + 2 >= argc || !*argv[i + 1] || !*argv[i + 2])
                return *error = "--run needs an object path and Component.Operation", std::nullopt;
            o.objectPath = argv[++i];
            o.operation = argv[++i];
        } else if (a == "--assets-dir") {
            if (i + 1 >= argc || !*argv[i + 1]) return *error = "--assets-dir needs a folder", std::nullopt;
            o.assetsDir = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return *error = "unknown option " + a + (a == "--assets" ? " (the game's name for it: --assets-dir)" : ""),
                   std::nullopt;
        } else if (a.empty()) {
            return *error = "an empty scene name was given", std::nullopt;
        } else if (o.scene.empty()) {
            o.scene = a;
        } else {
            return *error = "more than one scene given (" + o.scene + ", " + a + ")", std::nullopt;
        }
    }
    if (o.scene.empty() && !o.help) return *error = "no scene given", std::nullopt;
    return o;
}

// Refusing separators and a leading dot keeps ".." and nested paths out of the "scenes/NAME.json"
// path that main builds. A dot further in, as in "Level.3", is accepted.
bool IsSceneName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

// The assets folder that holds a scene file given by path (…/scenes/Name.json beside a
// project.json), so that its templates are the ones it was laid out with.
fs::path AssetsOf(const fs::path& file) {
    // The path is made absolute first because a bare "Level_3.json" has an empty parent, and the
    // folder test would fail even when run from inside scenes.
    const fs::path scenes = fs::absolute(file).parent_path();
    if (scenes.filename() == "scenes" && fs::exists(scenes.parent_path() / "project.json")) return scenes.parent_path();
    return {};
}

// This counts over the whole log, so a caller that wants the errors of one step must compare the
// counts before and after it.
int CountErrors() {
    int n = 0;
    for (const auto& line : engine::Log::Lines())
        if (line.level == engine::LogLevel::Error) ++n;
    return n;
}

// Finds the component (or makes one for the run) and runs the designer operation; false
// (and a message) when the object, the component or the operation is not there.
bool RunOperation(engine::World& world, const Options& o, std::string* error) {
    const auto& registry = engine::ComponentRegistry::Get();
    const size_t dot = o.operation.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == o.operation.size())
        return *error = "the operation must read Component.Operation, not \"" + o.operation + "\"", false;
    const std::string typeName = o.operation.substr(0, dot), opName = o.operation.substr(dot + 1);
    const engine::ComponentType* wanted = registry.Find(typeName);
    if (!wanted) {
        std::vector<std::string> names;
        for (const engine::ComponentType* t : registry.All())
            if (!t->OperationNames(true).empty()) names.push_back(t->name);
        return *error = "unknown component \"" + typeName + "\"" + engine::DidYouMean(typeName, names), false;
    }
    if (!wanted->IsDesignerOperation(opName)) {
        const auto designer = wanted->OperationNames(true);
        std::string known;
        for (const auto& n : designer) known += (known.empty() ? "" : ", ") + n;
        const bool runTime = wanted->FindOperation(opName) != nullptr;
        return *error = typeName + (runTime ? "." + opName + " is the game's own operation, not a designer's"
                                            : " has no operation \"" + opName + "\"" +
                                                  engine::DidYouMean(opName, designer)) +
                        (known.empty() ? std::string("; it has no designer operations")
                                       : " (its designer operations: " + known + ")"),
               false;
    }
    engine::SceneObject* obj = world.FindByPath(o.objectPath);
    if (!obj) return *error = "no object at \"" + o.objectPath + "\"", false;
    engine::Component* target = nullptr;
    for (const auto& c : obj->components()) {
        const engine::ComponentType* type = registry.Of(*c);
        if (c->IsAlive() && type && type->IsA(wanted)) {
            target = c.get();
            break;
        }
    }
    // A tool the object does not carry is put on for the run, as a designer adds one in
    // an editor to use it, and taken off again before the file is written.
    engine::Component* added = nullptr;
    if (!target) {
        if (!wanted->create) return *error = "\"" + o.objectPath + "\" has no " + typeName, false;
        target = added = obj->AddComponent(wanted->create());
    }
    (*wanted->FindOperation(opName))(target);
    if (added) world.DestroyImmediate(added);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = Parse(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "skybeam-layout: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    const Options& o = *options;
    if (o.help) {
        std::printf("%sdesigner operations:\n%s", kUsage, DesignerOperations().c_str());
        return 0;
    }

    engine::WorldOptions worldOptions;
    worldOptions.headless = true;
    fs::path file;
    if (fs::path(o.scene).extension() == ".json") {
        file = o.scene;
        worldOptions.assetsDir = AssetsOf(file);
    } else if (!IsSceneName(o.scene)) {
        return Fail("\"" + o.scene + "\" is not a scene name (give a name in assets/scenes or a .json file)");
    }
    if (!o.assetsDir.empty()) worldOptions.assetsDir = o.assetsDir;
    engine::World world(worldOptions);
    if (file.empty()) file = world.AssetPath("scenes/" + o.scene + ".json");
    if (!fs::is_regular_file(file)) return Fail("scene file " + file.string() + " not found");

    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return Fail(file.string() + ": cannot be read");
    const auto json = engine::ParseJsonText(text.str(), file.string(), &error);
    if (!json) return Fail(error + "\nnothing was changed");
    auto ordered = engine::OrderedJson::parse(text.str(), nullptr, false);

    engine::SceneLoader loader(world);
    std::vector<engine::SceneObject*> roots;
    loader.LoadSceneJson(*json, file.string(), &roots);
    loader.ReportErrors();
    if (loader.HasErrors()) return Fail(file.string() + " has faults (above); nothing was changed");

    engine::SceneEditSession session(std::move(ordered), roots, world.templates(), text.str());
    for (const auto& e : session.errors()) std::fprintf(stderr, "%s: %s\n", file.string().c_str(), e.c_str());
    if (!session.ok()) return Fail("the file cannot be edited; nothing was changed");

    const int errorsBefore = CountErrors();
    if (o.operation.empty()) {
        engine::SceneObject* tool = world.CreateObject("EditorLayout");
        tool->AddComponent<game::EditorLayout>()->FillLevelStructure();
        world.DestroyImmediate(tool);
    } else if (!RunOperation(world, o, &error)) {
        return Fail(error + "; nothing was changed");
    }
    const bool operationFailed = CountErrors() > errorsBefore;

    const int changed = session.Update();
    for (const auto& c : session.changes()) std::printf("%s\n", c.c_str());
    for (const auto& w : session.warnings()) std::fprintf(stderr, "warning: %s\n", w.c_str());
    if (changed == 0) {
        std::printf("%s: nothing to change\n", file.string().c_str());
        return operationFailed ? 1 : 0;
    }
    if (!engine::WriteFileAtomically(file, session.Dump(), &error)) return Fail(error + "; nothing was changed");
    std::printf("%s: %d object%s changed\n", file.string().c_str(), changed, changed == 1 ? "" : "s");
    return operationFailed ? 1 : 0;
}
