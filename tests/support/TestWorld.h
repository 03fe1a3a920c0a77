#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <cstdlib>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSource.h"

namespace testing_support {

// A throw-away assets folder (project settings copied from the real one) that a test
// fills with scenes and templates.
class TempAssets {
public:
    TempAssets() {
        // mkdtemp picks a fresh folder, so leftovers of a crashed run never collide.
        std::string pattern = (std::filesystem::temp_directory_path() / "skybeam-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "templates");
        std::filesystem::copy_file(std::filesystem::path(SKYBEAM_ASSETS_DIR) / "project.json", dir_ / "project.json");
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((dir_ / relative).parent_path());
        std::ofstream(dir_ / relative) << text;
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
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
