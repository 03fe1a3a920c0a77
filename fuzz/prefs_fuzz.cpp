// A preferences file as the game finds it at start-up: opened, read, changed (which
// rewrites it) and opened again; what was set must read back.
#include <cstdlib>
#include <filesystem>

#include "FuzzAssets.h"
#include "engine/prefs/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const fs::path dir = fuzz::FuzzAssets::Get().dir() / "data";
    std::error_code ec;
    fs::remove_all(dir, ec);  // a moved-aside corrupt file of the last input
    fs::create_directories(dir);
    fuzz::FuzzAssets::Get().Put("data/prefs.json", data, size);
    {
        auto prefs = engine::PlayerPrefs::Open(dir);
        (void)prefs->GetInt("level", 1);
        (void)prefs->GetInt("Version");
        (void)prefs->GetString("nick");
        prefs->SetInt("level", prefs->GetInt("level", 1) + 1);
        prefs->SetString("nick", "fuzz");
    }
    auto again = engine::PlayerPrefs::Open(dir);
    if (again->GetString("nick") != "fuzz") std::abort();
    return 0;
}
