// The whole game at work: the built-in player plays level 8 (five islands, fifteen
// waves, the busiest of the shipped levels) headless from the start scene until the
// level ends. Reported: game seconds simulated per wall second, and the peak resident
// memory of the process.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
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

void BM_AutoplayLevel8(benchmark::State& state) {
    double gameSeconds = 0, frames = 0, finished = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Log::Clear();
        engine::WorldOptions o;
        o.echoLog = false;
        auto world = std::make_unique<engine::World>(o);
        engine::PlayerPrefs::Current()->SetInt("Version", 2);
        engine::PlayerPrefs::Current()->SetInt("level", 8);
        world->SetInputSource(std::make_unique<game::AutoPlayer>());
        bool ended = false;
        game::GameManager::LevelFinished.Add(engine::HandlerId{&ended, {}}, [&] {
            ended = true;
            finished += 1;
        });
        game::GameManager::LevelFailed.Add(engine::HandlerId{&ended, {}}, [&] { ended = true; });
        world->LoadSceneNow("StartScene");
        state.ResumeTiming();

        const float start = engine::Time::time();
        const long first = engine::Time::frameCount();
        // Ten minutes of game time at most: far more than the level takes.
        for (int f = 0; f < 60 * 600 && !ended; ++f) world->RunFrame();
        gameSeconds += engine::Time::time() - start;
        frames += static_cast<double>(engine::Time::frameCount() - first);

        state.PauseTiming();
        world->Shutdown();
        world.reset();
        state.ResumeTiming();
    }
    // Divided by the measured wall time: game seconds per wall second.
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["finished"] = benchmark::Counter(finished, benchmark::Counter::kAvgIterations);
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_AutoplayLevel8)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
