// The whole game at work: the built-in player plays headless from the start scene.
//  - AutoplayLevel8: level 8 (five islands, fifteen waves, the busiest of the shipped
//    levels) until it ends.
//  - AutoplayEightLevels: levels 1 to 8 in a row, as `skybeam --autoplay --levels 8`.
// Times are CPU times of this process (the machine is shared, wall time is noise).
// Reported: game seconds simulated per CPU second (real-time factor), the CPU seconds
// of the run, the engine's share of the frame (the CPU time outside Bullet's own step:
// scene, components, game code, the engine's physics bookkeeping), the per-frame component
// calls made, and the peak resident memory of the process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/world/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/flow/GameManager.h"

namespace {

// The high-water mark of resident memory, in MiB (VmHWM of /proc/self/status).
double PeakMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0.0;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Plays from `firstLevel` until `levels` levels have ended (finished or failed).
void Autoplay(benchmark::State& state, int firstLevel, int levels) {
    double gameSeconds = 0, cpuSeconds = 0, bulletSeconds = 0, frames = 0, finished = 0, ended = 0, hookCalls = 0;
    for (auto _ : state) {
        engine::Log::Clear();
        engine::WorldOptions o;
        o.echoLog = false;
        auto world = std::make_unique<engine::World>(o);
        engine::PlayerPrefs::Current()->SetInt("Version", 2);
        engine::PlayerPrefs::Current()->SetInt("level", firstLevel);
        world->SetInputSource(std::make_unique<game::AutoPlayer>());
        int endedHere = 0;
        game::GameManager::LevelFinished.Add(engine::HandlerId{&endedHere, {}}, [&] {
            ++endedHere;
            finished += 1;
        });
        game::GameManager::LevelFailed.Add(engine::HandlerId{&endedHere, {}}, [&] { ++endedHere; });
        world->LoadSceneNow("StartScene");
        auto* physics = world->GetSystem<engine::PhysicsWorld>();
        // Which pairs pay for the narrow phase (SKYBEAM_BENCH_PAIRS=1): costs a little time.
        physics->SetPairCounting(std::getenv("SKYBEAM_BENCH_PAIRS") != nullptr);

        const float start = engine::Time::time();
        const long first = engine::Time::frameCount();
        const double cpu0 = CpuSeconds();
        const double bullet0 = physics->bulletCpuSeconds();
        const uint64_t calls0 = world->hookCalls();
        // Ten minutes of game time per level at most: far more than any level takes.
        for (int f = 0; f < 60 * 600 * levels && endedHere < levels; ++f) world->RunFrame();
        cpuSeconds += CpuSeconds() - cpu0;
        bulletSeconds += physics->bulletCpuSeconds() - bullet0;
        gameSeconds += engine::Time::time() - start;
        frames += static_cast<double>(engine::Time::frameCount() - first);
        hookCalls += static_cast<double>(world->hookCalls() - calls0);
        ended += endedHere;
        state.SetIterationTime(CpuSeconds() - cpu0);
        const engine::PhysicsWorld::Stats& ps = physics->stats();
        const double steps = static_cast<double>(physics->stepCount());
        state.counters["bodies_per_step"] = static_cast<double>(ps.bodySteps) / steps;
        state.counters["pushed_per_step"] = static_cast<double>(ps.bodiesPushed) / steps;
        state.counters["awake_per_step"] = static_cast<double>(ps.awakeSteps) / steps;
        state.counters["pair_tests_per_step"] = static_cast<double>(ps.pairTests) / steps;
        if (std::getenv("SKYBEAM_BENCH_PAIRS")) {
            std::vector<std::pair<long, std::string>> kinds;
            for (const auto& [k, n] : ps.pairsByKind) kinds.emplace_back(n, k);
            std::sort(kinds.rbegin(), kinds.rend());
            std::fprintf(stderr, "narrow-phase tests per step, by pair (%.0f steps):\n", steps);
            for (const auto& [n, k] : kinds) std::fprintf(stderr, "%10.2f  %s\n", static_cast<double>(n) / steps, k.c_str());
        }

        world->Shutdown();
        world.reset();
    }
    state.counters["game_s_per_cpu_s"] = gameSeconds / cpuSeconds;
    state.counters["cpu_s"] = benchmark::Counter(cpuSeconds, benchmark::Counter::kAvgIterations);
    state.counters["engine_share"] = (cpuSeconds - bulletSeconds) / cpuSeconds;
    state.counters["frames_per_cpu_s"] = frames / cpuSeconds;
    // Update, LateUpdate and FixedUpdate calls the world made, per frame.
    state.counters["component_calls_per_frame"] = hookCalls / frames;
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["levels_ended"] = benchmark::Counter(ended, benchmark::Counter::kAvgIterations);
    state.counters["finished"] = benchmark::Counter(finished, benchmark::Counter::kAvgIterations);
    state.counters["peak_MiB"] = PeakMiB();
}

void BM_AutoplayLevel8(benchmark::State& state) { Autoplay(state, 8, 1); }
BENCHMARK(BM_AutoplayLevel8)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

void BM_AutoplayEightLevels(benchmark::State& state) { Autoplay(state, 1, 8); }
BENCHMARK(BM_AutoplayEightLevels)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

} // namespace
