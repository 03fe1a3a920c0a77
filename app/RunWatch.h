#pragma once
#include <memory>
#include <optional>
#include <ostream>

#include "LevelSummary.h"
#include "PlayStats.h"

namespace engine {
class World;
}

namespace app {

// What a run of the game watches after each of its world's frames, whatever steps the
// world (the command line's loop, or a test stepping several worlds side by side): the
// per-level summary, the `--stats` lines, and the ends of a run that play decides. It
// enters its world for each call, so it may be used between another world's frames.
class RunWatch {
public:
    enum class Stop { None, Levels, Unplayable, StatsUnwritable };

    // `stats`: the sink of the --stats lines, or null for none. `levels`: the run stops
    // once that many levels have ended. Headless, a level that cannot be played ends the
    // run (the window tells the player and tries it again).
    RunWatch(engine::World& world, std::ostream* stats, std::optional<int> levels, bool headless);
    ~RunWatch();
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

    // The level a run starts from, stored before the start scene loads (the version
    // check first, or its wipe would undo it); the level the store holds now, if any.
    static std::optional<int> StartLevel(engine::World& world, std::optional<int> level);

    // After every frame: what ends the run now, if anything.
    Stop AfterFrame();
    // At the end of the run: writes the levels that ended, and with `inProgressToo` the
    // one in play too (any stop but a reached --levels count, which stops the run as the
    // next level begins: that one has not been played).
    void Finish(bool inProgressToo);

    const LevelSummary& summary() const { return *summary_; }
    PlayStats* stats() const { return stats_.get(); }
    int unplayableLevel() const { return unplayableLevel_; }

private:
    engine::World& world_;
    std::optional<int> levels_;
    bool headless_;
    int unplayableLevel_ = 0;
    std::unique_ptr<LevelSummary> summary_;
    std::unique_ptr<PlayStats> stats_;
};

} // namespace app
