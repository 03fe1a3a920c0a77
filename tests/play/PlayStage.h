#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "TestWorld.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"

// Whole runs of the shipped game, headless, for the play tests.
namespace play_stage {

// A copy of the shipped assets that a test may change.
class AssetsCopy {
public:
    AssetsCopy() {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("skybeam-play-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);  // a crashed run with a recycled process id may have left it
        std::filesystem::copy(SKYBEAM_ASSETS_DIR, dir_, std::filesystem::copy_options::recursive);
    }
    ~AssetsCopy() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path operator/(const std::string& relative) const { return dir_ / relative; }

    nlohmann::ordered_json Read(const std::string& relative) const {
        std::ifstream in(dir_ / relative);
        return nlohmann::ordered_json::parse(in);
    }
    void Write(const std::string& relative, const nlohmann::ordered_json& j) const {
        std::ofstream(dir_ / relative) << j.dump(1);
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(dir_ / relative); }

private:
    std::filesystem::path dir_;
};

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

} // namespace play_stage
