// Scene loading: now, or requested for the end of the frame.
#include "engine/world/World.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"

namespace engine {

void World::RequestLoad(const std::string& name) { requestedScene_ = name; }

void World::UnloadNonPersistent() {
    std::vector<Object*> doomed;
    for (auto& [scene, roots] : roots_)
        if (scene != 0)
            for (SceneObject* r : roots) doomed.push_back(r);
    DestroyBatch(doomed);
    ProcessDestroys();
    for (auto it = roots_.begin(); it != roots_.end();)
        it = (it->first != 0 && it->second.empty()) ? roots_.erase(it) : std::next(it);
}

bool World::LoadSceneNow(const std::string& name, std::vector<LoadError>* faults, bool checkConfiguration) {
    ActiveWorld active(*this);
    const auto path = AssetPath("scenes/" + name + ".json");
    // A scene name is a file inside the scenes folder, never a path.
    const bool plainName = !name.empty() && name.find('/') == std::string::npos &&
                           name.find('\\') == std::string::npos && name != "." && name != "..";
    // The non-throwing form: a name too long for the file system is simply not there.
    std::error_code missing;
    if (!plainName || !std::filesystem::exists(path, missing)) {
        const std::string message = "Scene \"" + name + "\" not found (" + path.string() + ")";
        lastLoad_ = LoadReport{name, path.string(), false, {{path.string(), "", "", "scene not found", false}}};
        if (faults)
            faults->push_back(lastLoad_.faults.front());
        else
            Log::Error(message);
        sceneNotFound_.Invoke(name);
        return false;
    }
    {
        CallScope call(*this);
        UnloadNonPersistent();
    }
    CallScope call(*this);
    activeScene_ = Scene{name, nextSceneHandle_++};
    SceneLoader loader(*this);
    loader.SetCollectConfigurationFaults(checkConfiguration);
    loader.LoadSceneFile(path, nullptr);
    lastLoad_ = LoadReport{name, path.string(), loader.FileRead(), {}};
    for (const LoadError& e : loader.errors())
        if (!e.warning) lastLoad_.faults.push_back(e);
    if (faults)
        faults->insert(faults->end(), loader.errors().begin(), loader.errors().end());
    else
        loader.ReportErrors();
    sceneLoaded_.Invoke(activeScene_, LoadSceneMode::Single);
    return true;
}

void World::ProcessSceneLoad() {
    if (requestedScene_.empty()) return;
    std::string name;
    name.swap(requestedScene_);
    // What --check says of the scene's data, the game says as it loads it.
    LoadSceneNow(name, nullptr, true);
    ProcessDestroys();
}

} // namespace engine
