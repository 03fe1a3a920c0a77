#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the player or a tester asked for on the command line.
struct CommandLine {
    bool headless = false;
    bool autoplay = false;
    bool advise = false;         // the built-in player only shows what it would press
    bool check = false;
    bool help = false;
    std::optional<long> frames;  // stop after this many frames
    std::optional<int> levels;   // stop after this many levels have ended
    // Play from this level on instead of the stored one: in memory, or in --data-dir's save.
    std::optional<int> level;
    uint64_t seed = 1;
    float autoplaySkill = 1.f;   // 0 < skill <= 1; 1 plays as well as the built-in player can
    std::string dataDir;         // empty: $XDG_DATA_HOME/skybeam
    std::string assetsDir;       // empty: the assets this build was made with
    std::string screenshot;
    std::string record;
    std::string replay;
    std::string stats;           // append one JSON line per ended level here
    std::string componentsReference;  // write the components reference here and stop
    // The scene the run starts in. A level's name ("Level_3") is not started on its own
    // (it needs the start scene's services): it reads as --level 3.
    std::string scene = "StartScene";

    // Parses argv; on a bad argument returns nothing and sets `error`. Every value must be
    // non-empty, and the files of --record and --screenshot must be writable, so that a
    // mistake is reported before the run rather than after it; so is a choice a replay
    // makes for itself (its level, seed, scene and player).
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
    static const char* Usage();
};

} // namespace app
