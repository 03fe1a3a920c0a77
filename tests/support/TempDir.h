#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <cstdlib>
#include <unistd.h>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with all it holds when the
// object goes. mkdtemp picks the name, so runs in parallel and leftovers of a crashed run
// never collide.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "skybeam-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
        dir_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path operator/(const std::string& relative) const { return dir_ / relative; }

private:
    std::filesystem::path dir_;
};

} // namespace testing_support
