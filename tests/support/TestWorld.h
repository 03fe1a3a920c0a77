#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "engine/input/InputSource.h"

namespace testing_support {

// A throw-away assets folder (project settings copied from the real one) that a test
// fills with scenes and templates.
class TempAssets {
public:
    TempAssets() : dir_("skybeam-test") {
        std::filesystem::create_directories(dir() / "scenes");
        std::filesystem::create_directories(dir() / "templates");
        std::filesystem::copy_file(std::filesystem::path(SKYBEAM_ASSETS_DIR) / "project.json", dir() / "project.json");
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((dir() / relative).parent_path());
        std::ofstream(dir() / relative) << text;
    }
    const std::filesystem::path& dir() const { return dir_.dir(); }

private:
    TempDir dir_;
};

// A fresh world with a quiet log, at 60 frames a second.
inline std::unique_ptr<engine::World> MakeWorld(const std::filesystem::path& assets = {}) {
    engine::Log::Clear();
    engine::WorldOptions o;
    o.echoLog = false;
    o.assetsDir = assets;
    return std::make_unique<engine::World>(o);
}

inline engine::ScriptedInputSource& Script(engine::World& w) {
    return *static_cast<engine::ScriptedInputSource*>(w.inputSource());
}

} // namespace testing_support
