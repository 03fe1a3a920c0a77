#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "TempDir.h"

namespace testing_support {

// The scenes that only tests and benchmarks load (tests/scenes), kept out of the shipped
// data so that the game and its check never see them.
inline std::filesystem::path TestScenesDir() { return SKYBEAM_TEST_SCENES_DIR; }

// A copy of the shipped assets that a test may change; with `withTestScenes` the test
// scenes sit beside the shipped ones in its scenes folder.
class AssetsCopy {
public:
    explicit AssetsCopy(bool withTestScenes = false) : dir_("skybeam-assets") {
        std::filesystem::copy(SKYBEAM_ASSETS_DIR, dir(), std::filesystem::copy_options::recursive);
        if (withTestScenes)
            for (const auto& e : std::filesystem::directory_iterator(TestScenesDir()))
                if (e.path().extension() == ".json") std::filesystem::copy_file(e.path(), dir() / "scenes" / e.path().filename());
    }
    const std::filesystem::path& dir() const { return dir_.dir(); }
    std::filesystem::path operator/(const std::string& relative) const { return dir() / relative; }

    nlohmann::ordered_json Read(const std::string& relative) const {
        std::ifstream in(dir() / relative);
        return nlohmann::ordered_json::parse(in);
    }
    void Write(const std::string& relative, const nlohmann::ordered_json& j) const {
        std::ofstream(dir() / relative) << j.dump(1);
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(dir() / relative); }

private:
    TempDir dir_;
};

} // namespace testing_support
