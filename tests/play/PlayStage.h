#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "AssetsCopy.h"
#include "TestWorld.h"
#include "engine/world/World.h"
#include "engine/prefs/PlayerPrefs.h"

// Whole runs of the shipped game, headless, for the play tests.
namespace play_stage {

using testing_support::AssetsCopy;

// An object of a scene or template file by its name, anywhere in it; null when none.
inline nlohmann::ordered_json* FindNamed(nlohmann::ordered_json& j, const std::string& name) {
    if (j.is_object() && j.value("name", "") == name) return &j;
    if (j.is_object() || j.is_array())
        for (auto& c : j)
            if (nlohmann::ordered_json* found = FindNamed(c, name)) return found;
    return nullptr;
}

// Leaves only the named scenes in a copy of the assets, to keep whole-data checks short.
inline void KeepScenes(const AssetsCopy& a, std::initializer_list<std::string_view> keep) {
    for (const auto& e : std::filesystem::directory_iterator(a / "scenes"))
        if (std::find(keep.begin(), keep.end(), e.path().stem().string()) == keep.end()) std::filesystem::remove(e.path());
}

// A world that plays the game from the start scene, as the game does, with the stored
// level set to `level` (player data kept in memory).
inline std::unique_ptr<engine::World> GameWorld(int level = 1, const std::filesystem::path& assets = {},
                                                uint64_t seed = 1) {
    engine::Log::Clear();
    engine::WorldOptions o;
    o.echoLog = false;
    o.assetsDir = assets;
    o.seed = seed;
    auto world = std::make_unique<engine::World>(o);
    // A stored-data version of 2 keeps the store as it is at start-up.
    engine::PlayerPrefs::Current()->SetInt("Version", 2);
    engine::PlayerPrefs::Current()->SetInt("level", level);
    return world;
}

// Runs frames until `done` holds or `maxFrames` have run; true when `done` held.
inline bool RunUntil(engine::World& world, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        world.RunFrame();
    }
    return done();
}

// The first component of type T in the world's objects, active or not; null when none.
template <class T>
T* FindInWorld(engine::World& world) {
    for (engine::SceneObject* root : world.RootObjects())
        if (T* t = root->GetComponentInChildren<T>()) return t;
    return nullptr;
}

} // namespace play_stage
