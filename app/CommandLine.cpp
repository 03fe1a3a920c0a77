/*
 * Turns the argument list into a CommandLine and refuses bad input before the run begins. Parse
 * walks the arguments once from left to right, writing into a fresh CommandLine whose defaults
 * stand for whatever is not given; a repeated option overwrites its earlier value. Rules that
 * involve several options, and the check of output files, wait until the walk is over, so the
 * order of the arguments does not matter to them. Each failure sets the error text and returns
 * nothing, so a half-filled result does not get out.
 */
#include "CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace app {

namespace {
// Accepts a text only if the number uses all of it: for "12x" from_chars stops at the x, so the
// result is false although `out` may already hold 12. Leading spaces and a plus sign are refused,
// and a value too large for T comes back as an error code.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// Not every C++ library has from_chars for floating point yet (the browser build's has not).
bool ParseNumber(const std::string& s, float& out) {
    // strtof skips leading spaces, which the integer version refuses, so they are caught here. An
    // empty text would otherwise pass as 0, since the end pointer would stay at the start, which
    // is also the end.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    // strtof sets errno on a range error but does not reset it, so an old value would look like a
    // failure of this call.
    errno = 0;
    const float v = std::strtof(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size()) return false;
    out = v;
    return true;
}
// Why `file` cannot be written at the end of the run, or empty. Checked at the start so
// that a long run is not lost to a mistyped path.
std::string OutputProblem(const std::string& flag, const std::string& file) {
    namespace fs = std::filesystem;
    // With an error code the filesystem queries answer false when they fail, instead of throwing.
    std::error_code ec;
    if (fs::is_directory(file, ec)) return flag + " " + file + ": is a folder, not a file";
    // A bare name such as shot.png has an empty parent path, which stands for the current folder;
    // out/shot.png gives out.
    const fs::path dir = fs::path(file).parent_path().empty() ? fs::path(".") : fs::path(file).parent_path();
    if (!fs::is_directory(dir, ec)) return flag + " " + file + ": the folder " + dir.string() + " does not exist";
    if (::access(dir.c_str(), W_OK) != 0) return flag + " " + file + ": the folder " + dir.string() + " cannot be written";
    // A file that does not exist yet is fine, as the folder has just been found writable; an
    // existing one must be writable itself.
    if (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0) return flag + " " + file + ": cannot be written";
    return {};
}

} // namespace

// This text and the chain of comparisons in Parse are separate lists, so a new option has to be
// added to both.
const char* CommandLine::Usage() {
    return "usage: skybeam [options]\n"
           "  --headless          run without a window or audio device, at a fixed frame time\n"
           "  --level N           play level N from the start, as a player reaches it, without touching\n"
           "                      the stored level (with --data-dir, that folder's save starts at N)\n"
           "  --frames N          stop after N frames\n"
           "  --levels N          stop after N levels have ended and print a line per level\n"
           "  --autoplay          let the built-in player aim and fire\n"
           "  --autoplay-skill S  the built-in player's skill, 0 < S <= 1 (default 1)\n"
           "  --advise            let the built-in player show what it would press, pressing nothing:\n"
           "                      a line per event on standard output, \"advice: down|move|up FINGER X Y\",\n"
           "                      in the game's screen pixels from the bottom left, y up (for a test\n"
           "                      that presses it through the window)\n"
           "  --seed N            seed of the random source (default 1)\n"
           "  --data-dir DIR      where player data is kept (default $XDG_DATA_HOME/skybeam)\n"
           "  --assets-dir DIR    where the game's data is read from\n"
           "  --screenshot FILE   write the last frame as a PNG (offscreen); with --levels, the last\n"
           "                      level as it ended, before the fade\n"
           "  --record FILE       save this run's pointer input, with its level, seed and flags\n"
           "  --replay FILE       play back a recorded run, from the level and seed it was made with,\n"
           "                      over a save of its own (the player's is never read or written)\n"
           "  --stats FILE        append a JSON line of play figures per ended level\n"
           "  --check             load every scene and template and report every fault\n"
           "  --scene NAME        start scene (default StartScene); a level's name means --level\n"
           "  --components-reference FILE\n"
           "                      write the reference of every component (docs/components.md)\n"
           "  --help              show this\n"
           "example: skybeam --headless --autoplay --level 3 --levels 1 --stats stats.jsonl\n";
}

// Expects the arguments without the program's name, which would be refused as an unknown option.
// `error` is written without a null test, so it must point to a string.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
    CommandLine cl;
    // Takes the argument after the option and moves the caller's index onto it, so the loop goes
    // on behind the value. It fails when the option is the last argument or the value is empty;
    // other text is taken as it is, even if it starts with dashes.
    auto value = [&](size_t& i, std::string& out) {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            *error = args[i] + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    std::vector<std::string> given;  // the options named, for what a replay decides itself
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Values are skipped by the index, so only option names land here.
        given.push_back(a);
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--advise") {
            cl.advise = true;
        } else if (a == "--check") {
            cl.check = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(i, v)) return std::nullopt;
            // The comma expression sets the error and then yields nullopt as the returned value;
            // the refusals below use the same form. 0 frames is allowed, -1 parses and is refused
            // by the second test.
            if (!ParseNumber(v, n) || n < 0) return *error = "--frames needs a number of frames", std::nullopt;
            cl.frames = n;
        } else if (a == "--level") {
            int n = 0;
            if (!value(i, v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 1) return *error = "--level needs a level number from 1", std::nullopt;
            cl.level = n;
        } else if (a == "--components-reference") {
            if (!value(i, cl.componentsReference)) return std::nullopt;
        } else if (a == "--levels") {
            int n = 0;
            if (!value(i, v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 1) return *error = "--levels needs a positive number", std::nullopt;
            cl.levels = n;
        } else if (a == "--autoplay-skill") {
            if (!value(i, v)) return std::nullopt;
            // The range is written as a negated condition so that "nan", which strtof accepts, is
            // refused too: its comparisons are false, and the negation makes that a failure.
            if (!ParseNumber(v, cl.autoplaySkill) || !(cl.autoplaySkill > 0.f && cl.autoplaySkill <= 1.f))
                return *error = "--autoplay-skill needs a number above 0 and at most 1", std::nullopt;
            // Giving a skill turns the built-in player on, so --autoplay need not be named as
            // well.
            cl.autoplay = true;
        } else if (a == "--seed") {
            if (!value(i, v)) return std::nullopt;
            // The seed is unsigned, and from_chars takes no minus sign for such a type, so "-1"
            // fails here instead of wrapping to a huge number.
            if (!ParseNumber(v, cl.seed)) return *error = "--seed needs a non-negative number", std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(i, cl.dataDir)) return std::nullopt;
        } else if (a == "--assets-dir") {
            if (!value(i, cl.assetsDir)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(i, cl.screenshot)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(i, cl.record)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(i, cl.replay)) return std::nullopt;
        } else if (a == "--stats") {
            if (!value(i, cl.stats)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(i, cl.scene)) return std::nullopt;
        } else {
            *error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // A replay plays back input; there is nothing new to record.
    if (!cl.record.empty() && !cl.replay.empty()) return *error = "--record and --replay cannot be used together", std::nullopt;
    // A level scene needs the start scene's services, so it is reached as a player reaches it.
    if (const std::string prefix = "Level_"; cl.scene.rfind(prefix, 0) == 0) {
        int n = 0;
        // "Level_3" gives 3 and becomes level 3 in the start scene. "Level_Test" or "Level_0" does
        // not pass, and the name stays as the scene to start.
        if (ParseNumber(cl.scene.substr(prefix.size()), n) && n >= 1) {
            // Naming the same level twice is allowed: --scene Level_3 with --level 3 passes, with
            // --level 4 it is refused.
            if (cl.level && *cl.level != n)
                return *error = "--scene " + cl.scene + " and --level " + std::to_string(*cl.level) + " disagree", std::nullopt;
            cl.level = n;
            cl.scene = "StartScene";
        }
    }
    // Looks at the names given and not at the fields, because --seed 1 leaves the same value as
    // the default and could not be told from no option at all.
    if (!cl.replay.empty())
        for (const char* own : {"--level", "--seed", "--scene", "--autoplay", "--autoplay-skill", "--advise"})
            if (std::find(given.begin(), given.end(), own) != given.end())
                return *error = std::string(own) + " cannot be used with --replay: a replay plays as it was recorded",
                       std::nullopt;
    for (const auto& [flag, file] : {std::pair{"--record", &cl.record}, std::pair{"--screenshot", &cl.screenshot},
                                     std::pair{"--components-reference", &cl.componentsReference}}) {
        // An empty path means the option was not given; the two cannot be confused, since value()
        // refuses empty text.
        if (file->empty()) continue;
        if (std::string problem = OutputProblem(flag, *file); !problem.empty()) return *error = problem, std::nullopt;
    }
    return cl;
}

} // namespace app
