// The difficulty curve of the shipped levels: plays every level from a fresh save at
// each skill of the built-in player and each seed, one game process per run, several
// at once; writes the first-try results to curve.json, prints them as a table, checks
// them against the curve the levels are designed to, and draws curve.png with gnuplot
// (loss rate against level, one line per skill; the level's length below).
//
// Usage: level_curve [--game EXE] [--assets DIR] [--out DIR] [--levels A-B] [--skills S,S,...]
//                    [--seeds A-B] [--jobs N] [--no-plot] [--retune [--apply]]
//   --game    the game program (default: the release build's, beside this tool)
//   --assets  the game's data to play and retune (default: the shipped assets); a copy
//             lets a designer measure a variant of a level beside the shipped one
//   --out     where curve.json, curve.png and the runs go (default: build/curve)
//   --levels  levels to play (default: 1 to the number of Level_N scenes)
//   --skills  skills of the built-in player (default 0.2,0.4,0.7,1)
//   --seeds   seeds, first to last (default 1001-1020)
//   --jobs    game processes at once (default: the number of cores)
//   --retune  also suggest each level's pikemen speed for the designed losses at skill 0.4
//             (kWanted); with --apply, write the suggestions into the level recipes
// The rules are reported, not enforced: the exit status is 0 whenever every run ran.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A level's run stops here if it has not ended: five minutes of game time.
constexpr int kFrameCap = 60 * 300;

struct Options {
    fs::path game;
    fs::path assets = SKYBEAM_ASSETS_DIR;
    fs::path out = "build/curve";
    int firstLevel = 1, lastLevel = 0;
    std::vector<double> skills = {0.2, 0.4, 0.7, 1.0};
    int firstSeed = 1001, lastSeed = 1020;
    int jobs = 0;
    bool plot = true;
    bool retune = false, apply = false;
};

// The designed loss rate at skill 0.4, level by level (percent): nearly none on the first
// three, then a rise of about 5 to 7 points every three levels, so that each level loses
// clearly more than the one three before it (what keeps the three-level average from
// falling on other seeds), into the middle of 35-60 over the last six.
constexpr double kWanted[] = {0,  1,  3,  12.5, 13, 13.5, 17.5, 18.5, 19.5, 23, 24.5, 26,
                              29.5, 31, 32.5, 36, 37.5, 39, 42.5, 44, 45.5, 49, 50.5, 52};
// How the loss rate at skill 0.4 follows the pikemen speed, fitted over every level's
// runs at several speeds: the log-odds of a loss rise by this much per unit of speed
// (near 30 % lost, about 2 points per +0.01; less at the ends). Below some 15 % the
// speed moves a level little: there the waves' mix of archers and pikemen does.
constexpr double kLogOddsPerSpeed = 9.0;

struct Run {
    int level;
    double skill;
    int seed;
    fs::path dir;
    pid_t pid = -1;
    // Filled when it has ended.
    bool ended = false;   // the level ended (finished or failed) within the frame cap
    bool cleared = false;
    double seconds = 0.0;
};

bool ParseRange(const std::string& s, int& a, int& b) {
    const size_t dash = s.find('-');
    try {
        a = std::stoi(s.substr(0, dash));
        b = dash == std::string::npos ? a : std::stoi(s.substr(dash + 1));
    } catch (...) {
        return false;
    }
    return a >= 1 && b >= a;
}

std::string SkillText(double skill) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%g", skill);
    return buf;
}

int Usage() {
    std::fprintf(stderr, "usage: level_curve [--game EXE] [--assets DIR] [--out DIR] [--levels A-B] [--skills S,S,...] [--seeds A-B] "
                         "[--jobs N] [--no-plot] [--retune [--apply]]\n");
    return 2;
}

// The number of level scenes the game ships: Level_1, Level_2, ... without a gap.
int ShippedLevels(const fs::path& assets) {
    int n = 0;
    while (fs::exists(assets / "scenes" / ("Level_" + std::to_string(n + 1) + ".json"))) ++n;
    return n;
}

bool Start(const Options& o, Run& r) {
    std::error_code ec;
    fs::remove_all(r.dir, ec);
    fs::create_directories(r.dir, ec);
    std::ofstream(r.dir / "prefs.json") << "{\"Version\": 2, \"level\": " << r.level << "}\n";
    const std::vector<std::string> args = {o.game.string(), "--headless", "--autoplay-skill", SkillText(r.skill),
                                           "--seed", std::to_string(r.seed), "--levels", "1",
                                           "--frames", std::to_string(kFrameCap), "--data-dir", r.dir.string(),
                                           "--stats", (r.dir / "stats.jsonl").string(),
                                           "--assets-dir", o.assets.string()};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, (r.dir / "out.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    const int rc = posix_spawn(&r.pid, o.game.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) std::fprintf(stderr, "level_curve: cannot start %s\n", o.game.c_str());
    return rc == 0;
}

// Reads the run's figures: the first line of its stats file is its level's first try.
void Collect(Run& r) {
    std::ifstream in(r.dir / "stats.jsonl");
    std::string line;
    if (!std::getline(in, line)) return;
    const Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || j.value("level", 0) != r.level) return;
    r.ended = true;
    r.cleared = j.value("result", "") == "Complete";
    r.seconds = j.value("seconds", 0.0);
}

bool RunAll(const Options& o, std::vector<Run>& runs) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool tty = isatty(2);
    std::map<pid_t, size_t> live;
    size_t next = 0, done = 0;
    int lastTenth = -1;
    bool ok = true;
    auto progress = [&] {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double left = done > 0 ? s / static_cast<double>(done) * static_cast<double>(runs.size() - done) : 0.0;
        const int tenth = static_cast<int>(done * 10 / runs.size());
        if (!tty && tenth == lastTenth && done < runs.size()) return;
        lastTenth = tenth;
        std::fprintf(stderr, "%scurve: %zu/%zu runs, %zu at once, %.0f s gone, about %.0f s left%s", tty ? "\r" : "",
                     done, runs.size(), live.size(), s, left, tty ? "   " : "\n");
    };
    while (done < runs.size()) {
        while (ok && next < runs.size() && live.size() < static_cast<size_t>(o.jobs)) {
            if (!Start(o, runs[next])) {
                ok = false;
                break;
            }
            live[runs[next].pid] = next;
            ++next;
        }
        if (live.empty()) break;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        auto it = live.find(pid);
        if (it == live.end()) continue;
        Run& r = runs[it->second];
        live.erase(it);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "\nlevel_curve: level %d skill %s seed %d: the game stopped with status %d (see %s)\n",
                         r.level, SkillText(r.skill).c_str(), r.seed, status, (r.dir / "out.log").c_str());
            ok = false;
        }
        Collect(r);
        ++done;
        progress();
    }
    if (tty) std::fprintf(stderr, "\n");
    return ok && done == runs.size();
}

struct Cell {
    int runs = 0, losses = 0, unfinished = 0;
    double seconds = 0.0;  // mean over the cleared runs
    double LossRate() const { return runs ? 100.0 * losses / runs : 0.0; }
    // The standard error of LossRate from the seeds' noise, in points; from the rate one
    // loss more and one clear more would give, so that 0 of N is not taken as certain.
    double Noise() const {
        const double q = (losses + 1.0) / (runs + 2.0);
        return 100.0 * std::sqrt(q * (1.0 - q) / std::max(runs, 1));
    }
};

// The designed curve, checked on the measured one. Each rule: whether it holds, why not,
// and how close its nearest case came to the limit. Loss rates come with seed noise, so
// that closeness is in standard errors of the rates involved (a rule that holds by less
// than about 2 may well fail on other seeds); the length rule's is in game seconds.
Json Rules(const Options& o, const std::map<double, std::vector<Cell>>& cells) {
    Json rules = Json::array();
    struct Closest {
        double by = INFINITY;
        std::string where;
        void Take(double margin, std::string at) {
            if (margin < by) by = margin, where = std::move(at);
        }
    };
    auto rule = [&](const std::string& name, bool ok, const std::string& detail, const Closest& c, const char* unit) {
        Json r = {{"rule", name}, {"holds", ok}, {"detail", detail}};
        if (std::isfinite(c.by)) r["closest"] = {{"at", c.where}, {"by", std::round(c.by * 10) / 10}, {"unit", unit}};
        rules.push_back(std::move(r));
    };
    auto at = [&](double skill) -> const std::vector<Cell>* {
        auto it = cells.find(skill);
        return it == cells.end() ? nullptr : &it->second;
    };
    const int first = o.firstLevel;
    auto levelOf = [&](size_t i) { return first + static_cast<int>(i); };
    auto fmt = [](const char* f, auto... a) {
        char buf[160];
        std::snprintf(buf, sizeof buf, f, a...);
        return std::string(buf);
    };
    auto noise2 = [](const Cell& a, const Cell& b) { return std::hypot(a.Noise(), b.Noise()); };
    if (const auto* c = at(1.0)) {
        std::string bad, len;
        bool grows = true;
        Closest none, shortest;
        for (size_t i = 0; i < c->size(); ++i) {
            if ((*c)[i].losses) bad += fmt(" %d (%d lost)", levelOf(i), (*c)[i].losses);
            const double s = (*c)[i].seconds;
            if (s < 30.0 || s > 120.0) len += fmt(" %d (%.1f s)", levelOf(i), s);
            shortest.Take(std::min(s - 30.0, 120.0 - s), fmt("%d", levelOf(i)));
            if (i > 0) shortest.Take(s - (*c)[i - 1].seconds, fmt("%d after %d", levelOf(i), levelOf(i - 1)));
            if (i > 0 && s <= (*c)[i - 1].seconds) {
                grows = false;
                len += fmt(" %d shorter than %d", levelOf(i), levelOf(i - 1));
            }
        }
        rule("skill 1 clears every level", bad.empty(), bad.empty() ? "" : "lost:" + bad, none, "");
        rule("length at skill 1 within 30-120 s, growing", len.empty() && grows, len, shortest, "s");
    }
    if (const auto* c = at(0.7)) {
        std::string bad;
        Closest near;
        for (size_t i = 0; i < c->size(); ++i) {
            if ((*c)[i].LossRate() > 20.0) bad += fmt(" %d (%.0f%%)", levelOf(i), (*c)[i].LossRate());
            near.Take((20.0 - (*c)[i].LossRate()) / (*c)[i].Noise(), fmt("%d", levelOf(i)));
        }
        rule("skill 0.7 clears every level 8 times in 10", bad.empty(), bad.empty() ? "" : "lost more:" + bad, near, "SE");
    }
    if (const auto* c = at(0.4)) {
        std::string early, late, high, jump, fall;
        Closest nearEarly, nearLate, nearHigh, nearJump, nearFall;
        for (size_t i = 0; i < c->size(); ++i) {
            const int l = levelOf(i);
            const Cell& cell = (*c)[i];
            const double p = cell.LossRate();
            if (l <= 3 && p > 10.0) early += fmt(" %d (%.0f%%)", l, p);
            if (l <= 3) nearEarly.Take((10.0 - p) / cell.Noise(), fmt("%d", l));
            if (l >= 19 && l <= 24 && (p < 35.0 || p > 60.0)) late += fmt(" %d (%.0f%%)", l, p);
            if (l >= 19 && l <= 24) nearLate.Take(std::min(p - 35.0, 60.0 - p) / cell.Noise(), fmt("%d", l));
            if (p > 70.0) high += fmt(" %d (%.0f%%)", l, p);
            nearHigh.Take((70.0 - p) / cell.Noise(), fmt("%d", l));
            if (i > 0) {
                const Cell& before = (*c)[i - 1];
                if (std::fabs(p - before.LossRate()) > 25.0) jump += fmt(" %d-%d (%.0f-%.0f)", l - 1, l, before.LossRate(), p);
                nearJump.Take((25.0 - std::fabs(p - before.LossRate())) / noise2(cell, before), fmt("%d-%d", l - 1, l));
            }
            if (i >= 3) {
                // The average over l-2..l against the one over l-3..l-1: it falls exactly
                // when level l loses less than level l-3.
                const Cell& back = (*c)[i - 3];
                const double before = (back.LossRate() + (*c)[i - 2].LossRate() + (*c)[i - 1].LossRate()) / 3.0;
                const double now = ((*c)[i - 2].LossRate() + (*c)[i - 1].LossRate() + p) / 3.0;
                if (now < before - 1e-9) fall += fmt(" %d-%d (%.1f after %.1f)", l - 2, l, now, before);
                nearFall.Take((p - back.LossRate()) / noise2(cell, back), fmt("%d over %d", l, l - 3));
            }
        }
        rule("skill 0.4 loses levels 1-3 at most 1 time in 10", early.empty(), early, nearEarly, "SE");
        rule("skill 0.4: the three-level running average of losses never falls", fall.empty(), fall, nearFall, "SE");
        rule("skill 0.4 loses levels 19-24 35-60% of the time", late.empty(), late, nearLate, "SE");
        rule("skill 0.4 loses no level more than 70% of the time", high.empty(), high, nearHigh, "SE");
        rule("skill 0.4: neighbours differ by at most 25 points", jump.empty(), jump, nearJump, "SE");
    }
    if (const auto* c = at(0.2)) {
        std::string kept;
        Closest near;
        for (size_t i = 0; i < c->size(); ++i) {
            if (levelOf(i) < 4) continue;
            if ((*c)[i].LossRate() <= 50.0) kept += fmt(" %d (%.0f%%)", levelOf(i), (*c)[i].LossRate());
            near.Take(((*c)[i].LossRate() - 50.0) / (*c)[i].Noise(), fmt("%d", levelOf(i)));
        }
        rule("skill 0.2 loses most of its tries at every level from 4 on", kept.empty(), kept.empty() ? "" : "cleared more:" + kept,
             near, "SE");
    }
    return rules;
}

bool Plot(const Options& o, const std::map<double, std::vector<Cell>>& cells) {
    // One data file: level, then per skill its loss rate and its mean length.
    const fs::path data = o.out / "curve.dat";
    {
        std::ofstream d(data);
        d << "# level";
        for (const auto& [skill, c] : cells) d << "  loss@" << SkillText(skill) << " seconds@" << SkillText(skill);
        d << "\n";
        const size_t n = cells.begin()->second.size();
        for (size_t i = 0; i < n; ++i) {
            d << o.firstLevel + static_cast<int>(i);
            for (const auto& [skill, c] : cells) d << " " << c[i].LossRate() << " " << (c[i].runs > c[i].losses ? c[i].seconds : NAN);
            d << "\n";
        }
    }
    const fs::path script = o.out / "curve.gp";
    {
        std::ofstream g(script);
        g << "set terminal pngcairo size 1200,1000 font 'sans,11'\n"
          << "set output '" << (o.out / "curve.png").string() << "'\n"
          << "set datafile missing 'nan'\n"
          << "set multiplot layout 2,1 title 'Difficulty curve: first tries of the built-in player, seeds " << o.firstSeed
          << "-" << o.lastSeed << "'\n"
          << "set xrange [" << o.firstLevel - 0.5 << ":" << o.lastLevel + 0.5 << "]\nset xtics 1\nset grid\n"
          << "set key inside left top box opaque\nset lmargin 10\nset rmargin 4\n"
          << "set ylabel 'levels lost (%)'\nset yrange [-2:102]\n"
          // The band that skill 0.4 is to end in, over levels 19-24, and the 70% ceiling.
          << "set object 1 rect from 18.5,35 to 24.5,60 fc rgb '#D8E8FF' fs solid 0.6 noborder behind\n"
          << "set arrow 1 from graph 0, first 70 to graph 1, first 70 nohead dt 2 lc rgb '#999999'\n"
          << "plot ";
        int col = 2, k = 0;
        const char* colours[] = {"#C0392B", "#E67E22", "#2E86C1", "#27AE60", "#8E44AD", "#555555"};
        for (const auto& [skill, c] : cells) {
            g << (k ? ", " : "") << "'" << data.string() << "' using 1:" << col << " with linespoints lw 2 pt 7 lc rgb '"
              << colours[k % 6] << "' title 'skill " << SkillText(skill) << "'";
            col += 2;
            ++k;
        }
        g << "\nunset object 1\nunset arrow 1\n"
          << "set ylabel 'level length (game s)'\nset yrange [0:*]\nset xlabel 'level'\n"
          << "set object 2 rect from graph 0, first 30 to graph 1, first 120 fc rgb '#EEF6EE' fs solid 0.6 noborder behind\n"
          << "plot ";
        col = 3;
        k = 0;
        for (const auto& [skill, c] : cells) {
            g << (k ? ", " : "") << "'" << data.string() << "' using 1:" << col << " with linespoints lw "
              << (skill == 1.0 ? 3 : 1) << " pt 7 lc rgb '" << colours[k % 6] << "' title 'skill " << SkillText(skill)
              << (skill == 1.0 ? "" : " (cleared runs)") << "'";
            col += 2;
            ++k;
        }
        g << "\nunset multiplot\n";
    }
    const std::string cmd = "gnuplot '" + script.string() + "'";
    if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "level_curve: gnuplot could not draw %s (install it: scripts/setup.sh curve)\n",
                     (o.out / "curve.png").c_str());
        return false;
    }
    return true;
}

fs::path RecipeFile(const fs::path& assets, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.json", level);
    return assets / "levels" / name;
}

// Each level's pikemen speed moved toward the designed loss at skill 0.4, from the loss
// measured there (weighed with its neighbours', which a level's noise shares least). The
// first three levels are left as they are; so is any level whose recipe cannot be read.
void Retune(const Options& o, const std::vector<Cell>& at04) {
    std::printf("level  lost@0.4  wanted  speed  suggested\n");
    const size_t n = at04.size();
    for (size_t i = 0; i < n; ++i) {
        const int level = o.firstLevel + static_cast<int>(i);
        const fs::path file = RecipeFile(o.assets, level);
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const Json recipe = Json::parse(text.str(), nullptr, false);
        if (recipe.is_discarded() || !recipe.contains("pikemen") || level < 4 || level > 24) continue;
        const double speed = recipe["pikemen"].value("speed", 0.0);
        const double left = at04[i > 0 ? i - 1 : i].LossRate(), right = at04[i + 1 < n ? i + 1 : i].LossRate();
        const double measured = (left + 4.0 * at04[i].LossRate() + right) / 6.0;
        const double wanted = kWanted[level - 1];
        auto logOdds = [](double percent) {
            const double q = std::clamp(percent, 2.0, 98.0) / 100.0;
            return std::log(q / (1.0 - q));
        };
        const double step = (logOdds(wanted) - logOdds(measured)) / kLogOddsPerSpeed;
        const double suggested = std::round((speed + step) * 1000.0) / 1000.0;
        std::printf("%5d  %7.1f%%  %5.0f%%  %5.3f  %9.3f\n", level, at04[i].LossRate(), wanted, speed, suggested);
        if (!o.apply) continue;
        // Only the number changes, so the designer's layout of the file stays as it was.
        std::string t = text.str();
        const size_t pikemen = t.find("\"pikemen\"");
        const size_t key = pikemen == std::string::npos ? pikemen : t.find("\"speed\"", pikemen);
        const size_t from = key == std::string::npos ? key : t.find_first_of("0123456789", key);
        const size_t to = from == std::string::npos ? from : t.find_first_not_of("0123456789.", from);
        if (to == std::string::npos) continue;
        char number[32];
        std::snprintf(number, sizeof number, "%g", suggested);
        t.replace(from, to - from, number);
        std::ofstream(file) << t;
    }
    if (o.apply) std::printf("curve: recipes changed; run make_levels, then make curve again\n");
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    o.game = fs::path(argv[0]).parent_path().parent_path() / "app" / "skybeam";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--game" && more)
            o.game = argv[++i];
        else if (a == "--assets" && more)
            o.assets = argv[++i];
        else if (a == "--out" && more)
            o.out = argv[++i];
        else if (a == "--levels" && more) {
            if (!ParseRange(argv[++i], o.firstLevel, o.lastLevel)) return Usage();
        } else if (a == "--seeds" && more) {
            if (!ParseRange(argv[++i], o.firstSeed, o.lastSeed)) return Usage();
        } else if (a == "--skills" && more) {
            o.skills.clear();
            std::stringstream s(argv[++i]);
            for (std::string item; std::getline(s, item, ',');) {
                const double v = std::atof(item.c_str());
                if (!(v > 0.0 && v <= 1.0)) return Usage();
                o.skills.push_back(v);
            }
            if (o.skills.empty()) return Usage();
        } else if (a == "--jobs" && more)
            o.jobs = std::atoi(argv[++i]);
        else if (a == "--no-plot")
            o.plot = false;
        else if (a == "--retune")
            o.retune = true;
        else if (a == "--apply")
            o.apply = true;
        else
            return Usage();
    }
    if (o.lastLevel == 0) o.lastLevel = ShippedLevels(o.assets);
    if (o.lastLevel < o.firstLevel) {
        std::fprintf(stderr, "level_curve: no levels to play\n");
        return 2;
    }
    if (o.jobs <= 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (!fs::exists(o.game)) {
        std::fprintf(stderr, "level_curve: no game at %s (build it first, or give --game)\n", o.game.c_str());
        return 2;
    }
    std::sort(o.skills.begin(), o.skills.end());

    // The longest runs first, so that the last ones do not leave the cores idle.
    std::vector<Run> runs;
    for (int l = o.lastLevel; l >= o.firstLevel; --l)
        for (auto s = o.skills.rbegin(); s != o.skills.rend(); ++s)
            for (int seed = o.firstSeed; seed <= o.lastSeed; ++seed)
                runs.push_back({l, *s, seed, o.out / "runs" / ("L" + std::to_string(l) + "_s" + SkillText(*s) + "_" +
                                                                std::to_string(seed))});
    std::error_code ec;
    fs::remove_all(o.out / "runs", ec);
    fs::create_directories(o.out, ec);
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = RunAll(o, runs);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) return 1;

    std::map<double, std::vector<Cell>> cells;
    for (double s : o.skills) cells[s].resize(static_cast<size_t>(o.lastLevel - o.firstLevel + 1));
    for (const Run& r : runs) {
        Cell& c = cells[r.skill][static_cast<size_t>(r.level - o.firstLevel)];
        ++c.runs;
        if (!r.cleared) ++c.losses;
        if (!r.ended) ++c.unfinished;
        if (r.cleared) c.seconds += r.seconds;
    }
    for (auto& [skill, column] : cells)
        for (Cell& c : column)
            if (c.runs > c.losses) c.seconds /= c.runs - c.losses;

    // The table, one row per level.
    std::printf("level");
    for (double s : o.skills) std::printf("  | skill %-4s lost  length", SkillText(s).c_str());
    std::printf("\n");
    Json levels = Json::array();
    for (int l = o.firstLevel; l <= o.lastLevel; ++l) {
        const size_t i = static_cast<size_t>(l - o.firstLevel);
        std::printf("%5d", l);
        Json row = {{"level", l}};
        Json bySkill = Json::object();
        for (double s : o.skills) {
            const Cell& c = cells[s][i];
            std::printf("  | %3d/%-3d %4.0f%%  %6.1f", c.losses, c.runs, c.LossRate(), c.seconds);
            bySkill[SkillText(s)] = {{"runs", c.runs}, {"losses", c.losses}, {"lossRate", std::round(c.LossRate() * 10) / 10},
                                     {"unfinished", c.unfinished},
                                     {"clearedSeconds", c.runs > c.losses ? Json(std::round(c.seconds * 100) / 100) : Json()}};
        }
        std::printf("\n");
        row["skills"] = std::move(bySkill);
        levels.push_back(std::move(row));
    }
    const Json rules = Rules(o, cells);
    bool all = true;
    for (const Json& r : rules) {
        all = all && r["holds"].get<bool>();
        std::string closest;
        if (r.contains("closest")) {
            char buf[96];
            std::snprintf(buf, sizeof buf, " [closest: %s, by %.1f %s]", r["closest"]["at"].get<std::string>().c_str(),
                          r["closest"]["by"].get<double>(), r["closest"]["unit"].get<std::string>().c_str());
            closest = buf;
        }
        std::printf("%s %s%s%s%s\n", r["holds"].get<bool>() ? "  holds:" : "  FAILS:", r["rule"].get<std::string>().c_str(),
                    r["detail"].get<std::string>().empty() ? "" : ":", r["detail"].get<std::string>().c_str(), closest.c_str());
    }
    std::printf("curve: %zu runs in %.0f s on %d processes at once; %s\n", runs.size(), wall, o.jobs,
                all ? "every rule holds" : "some rules fail");

    Json out = {{"seeds", {o.firstSeed, o.lastSeed}}, {"skills", o.skills},  {"levels", std::move(levels)},
                {"rules", rules},                     {"runs", runs.size()}, {"wallSeconds", std::round(wall)},
                {"jobs", o.jobs}};
    std::ofstream(o.out / "curve.json") << out.dump(2) << "\n";
    std::printf("curve: %s\n", (o.out / "curve.json").c_str());
    if (o.retune && cells.count(0.4)) Retune(o, cells[0.4]);
    if (o.plot && cells.size() > 0) {
        if (!Plot(o, cells)) return 1;
        std::printf("curve: %s\n", (o.out / "curve.png").c_str());
    }
    return 0;
}
