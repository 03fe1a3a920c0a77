/*
 * Builds a scratch assets folder out of symbolic links to the shipped one, lets each harness write
 * its input there as a real file, and opens quiet worlds over it. The constructor makes the
 * folders, and Put relies on them, since it creates no parent folder.
 */
#include "FuzzAssets.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fuzz {

namespace fs = std::filesystem;

FuzzAssets& FuzzAssets::Get() {
    static FuzzAssets assets;
    return assets;
}

FuzzAssets::FuzzAssets() {
    // mkdtemp fills in the X's in place, so the string must be writable and holds the real folder
    // name afterwards.
    std::string pattern = (fs::temp_directory_path() / "skybeam-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    dir_ = pattern;
    const fs::path shipped = SKYBEAM_ASSETS_DIR;
    for (const auto& e : fs::directory_iterator(shipped)) {
        const fs::path name = e.path().filename();
        if (e.is_directory()) {
            // Folders the inputs go into hold links to each shipped file.
            fs::create_directories(dir_ / name);
            for (const auto& f : fs::directory_iterator(e.path())) fs::create_symlink(f.path(), dir_ / name / f.path().filename());
        } else {
            fs::create_symlink(e.path(), dir_ / name);
        }
    }
}

FuzzAssets::~FuzzAssets() {
    // The error code keeps the destructor from throwing; links are removed, not their targets.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void FuzzAssets::Put(const std::string& relative, const uint8_t* data, size_t size) const {
    std::ofstream out(dir_ / relative, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::unique_ptr<engine::World> QuietWorld(const fs::path& assets) {
    engine::Log::Clear();
    engine::WorldOptions o;
    o.assetsDir = assets;
    o.echoLog = false;
    return std::make_unique<engine::World>(o);
}

} // namespace fuzz
