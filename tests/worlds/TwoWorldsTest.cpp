#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <functional>
#include <thread>

#include "app/RunWatch.h"
#include "engine/core/StateHash.h"
#include "engine/world/World.h"
#include "game/autoplay/AutoPlayer.h"

namespace two_worlds_test {

using app::RunWatch;

// One level of the shipped game played headless by the built-in player, from the start
// scene, with the stats a `--stats` run writes, stepped one frame at a time by its
// caller. The world is made, stepped and ended on the thread that makes the run.
class LevelRun {
public:
    static constexpr int kMaxFrames = 60 * 60 * 3;

    LevelRun(int level, uint64_t seed) {
        engine::WorldOptions o;
        o.echoLog = false;
        o.seed = seed;
        world_ = std::make_unique<engine::World>(o);
        RunWatch::StartLevel(*world_, level);
        {
            engine::ActiveWorld active(*world_);
            world_->SetInputSource(std::make_unique<game::AutoPlayer>(1.f, seed));
        }
        watch_ = std::make_unique<RunWatch>(*world_, &stats_, 1, true);
        started_ = world_->LoadSceneNow("StartScene", nullptr, true);
        done_ = !started_;
    }
    ~LevelRun() {
        watch_.reset();
        world_.reset();
    }

    // One frame; false once the run is over (its level ended, or the frame cap reached).
    bool Step() {
        if (done_) return false;
        world_->RunFrame();
        ++frames_;
        const RunWatch::Stop stop = watch_->AfterFrame();
        if (stop != RunWatch::Stop::None || frames_ >= kMaxFrames) {
            watch_->Finish(stop != RunWatch::Stop::Levels);
            engine::ActiveWorld active(*world_);
            hash_ = engine::HashWorldState(*world_);
            done_ = true;
        }
        return !done_;
    }
    void RunToEnd() {
        while (Step()) {}
    }

    bool started() const { return started_; }
    int frames() const { return frames_; }
    uint64_t hash() const { return hash_; }
    std::string stats() const { return stats_.str(); }

private:
    std::ostringstream stats_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<RunWatch> watch_;
    bool started_ = false;
    bool done_ = false;
    int frames_ = 0;
    uint64_t hash_ = 0;
};

struct Outcome {
    int frames;
    uint64_t hash;
    std::string stats;
};

Outcome Of(const LevelRun& run) { return {run.frames(), run.hash(), run.stats()}; }

Outcome Alone(int level, uint64_t seed) {
    LevelRun run(level, seed);
    EXPECT_TRUE(run.started());
    run.RunToEnd();
    return Of(run);
}

void ExpectSame(const Outcome& alone, const Outcome& beside, int level) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(beside.frames, alone.frames);
    EXPECT_EQ(beside.hash, alone.hash);
    EXPECT_EQ(beside.stats, alone.stats);
}

// Two levels, each of a different seed, so the two worlds draw, load and play apart.
constexpr int kLevelA = 1, kLevelB = 2;
constexpr uint64_t kSeedA = 3, kSeedB = 5;

class TwoWorlds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        aloneA_ = new Outcome(Alone(kLevelA, kSeedA));
        aloneB_ = new Outcome(Alone(kLevelB, kSeedB));
    }
    static void TearDownTestSuite() {
        delete aloneA_;
        delete aloneB_;
    }
    static Outcome* aloneA_;
    static Outcome* aloneB_;
};
Outcome* TwoWorlds::aloneA_ = nullptr;
Outcome* TwoWorlds::aloneB_ = nullptr;

// Alone, each level is played to its end and measured, and the two differ: what the
// other tests compare is a real run.
TEST_F(TwoWorlds, EachLevelAlonePlaysToItsEnd) {
    for (const Outcome* o : {aloneA_, aloneB_}) {
        EXPECT_LT(o->frames, LevelRun::kMaxFrames);
        EXPECT_NE(o->stats.find("\"result\":\"Complete\""), std::string::npos) << o->stats;
        EXPECT_NE(o->hash, 0u);
    }
    EXPECT_NE(aloneA_->stats, aloneB_->stats);
    EXPECT_NE(aloneA_->hash, aloneB_->hash);
}

// Both worlds live at once on one thread, their frames interleaved (two of one for
// each of the other, so they drift apart): each plays as it plays alone.
TEST_F(TwoWorlds, InterleavedOnOneThreadEachPlaysAsAlone) {
    LevelRun a(kLevelA, kSeedA);
    LevelRun b(kLevelB, kSeedB);
    ASSERT_TRUE(a.started());
    ASSERT_TRUE(b.started());
    bool more = true;
    while (more) {
        more = a.Step();
        more = a.Step() || more;
        more = b.Step() || more;
    }
    ExpectSame(*aloneA_, Of(a), kLevelA);
    ExpectSame(*aloneB_, Of(b), kLevelB);
}

// The same two worlds, each on a thread of its own, at once.
TEST_F(TwoWorlds, OnTwoThreadsAtOnceEachPlaysAsAlone) {
    Outcome a{}, b{};
    auto play = [](int level, uint64_t seed, Outcome& out) {
        LevelRun run(level, seed);
        run.RunToEnd();
        out = Of(run);
    };
    std::thread ta(play, kLevelA, kSeedA, std::ref(a));
    std::thread tb(play, kLevelB, kSeedB, std::ref(b));
    ta.join();
    tb.join();
    ExpectSame(*aloneA_, a, kLevelA);
    ExpectSame(*aloneB_, b, kLevelB);
}

} // namespace two_worlds_test
