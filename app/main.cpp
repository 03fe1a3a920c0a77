#include <signal.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Checker.h"
#include "CommandLine.h"
#include "ComponentsReference.h"
#include "LevelEndShot.h"
#include "PlayStats.h"
#include "RunWatch.h"
#include "ServiceCheck.h"
#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/world/World.h"
#include "engine/input/InputRecording.h"
#include "engine/input/ShadowInputSource.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/autoplay/AutoPlayer.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "skybeam: %s\n", message.c_str());
    return 1;
}

// SIGINT and SIGTERM end the run between frames, as the window's quit does, so that
// what it writes at the end is written.
volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void OnStopSignal(int sig) { g_stopSignal = sig; }

void CatchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = &OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

// Why a run ended: all but a reached --levels count close the level in play too.
enum class Stop { None, Frames, Levels, Signal, ReplayOver, Unplayable, StatsUnwritable };

Stop StopOf(app::RunWatch::Stop s) {
    switch (s) {
        case app::RunWatch::Stop::None: return Stop::None;
        case app::RunWatch::Stop::Levels: return Stop::Levels;
        case app::RunWatch::Stop::Unplayable: return Stop::Unplayable;
        case app::RunWatch::Stop::StatsUnwritable: return Stop::StatsUnwritable;
    }
    return Stop::None;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = app::CommandLine::Parse(args, &error);
    if (!cl) {
        std::fprintf(stderr, "skybeam: %s\n%s", error.c_str(), app::CommandLine::Usage());
        return 2;
    }
    if (cl->help) {
        std::fputs(app::CommandLine::Usage(), stdout);
        return 0;
    }

    const std::filesystem::path assets =
        cl->assetsDir.empty() ? std::filesystem::path(SKYBEAM_ASSETS_DIR) : std::filesystem::path(cl->assetsDir);
    if (cl->check) return app::Checker(assets).Run() == 0 ? 0 : 1;
    if (!cl->componentsReference.empty()) {
        if (!app::ComponentsReference::Write(cl->componentsReference, &error)) return Fail(error);
        return 0;
    }

    // A stats file that cannot be written is told now, not after the run.
    std::unique_ptr<std::ofstream> statsFile;
    if (!cl->stats.empty()) {
        statsFile = app::PlayStats::OpenFile(cl->stats, &error);
        if (!statsFile) return Fail(error);
    }

    // The platform is made before the world and outlives it.
    using Video = engine::PlatformOptions::Video;
    engine::PlatformOptions po;
    po.video = !cl->screenshot.empty() ? Video::Offscreen : cl->headless ? Video::None : Video::Window;
    po.audio = po.haptics = po.video == Video::Window;
    auto platform = engine::Platform::Create(po, &error);
    if (!platform) return Fail(error + (po.video == Video::Window ? " (try --headless)" : ""));
    CatchStopSignals();  // after the platform: its own handlers must not replace these

    // A replay brings its own seed and frame times.
    std::optional<engine::InputRecording> replay;
    if (!cl->replay.empty()) {
        replay = engine::InputRecording::Load(cl->replay, &error);
        if (!replay) return Fail(error);
    }

    engine::WorldOptions options;
    options.headless = po.video != Video::Window;
    options.seed = replay ? replay->seed : cl->seed;
    // A replay, and --level without --data-dir, keep player data in memory (the world's
    // own store): the player's save is neither read nor written.
    if (!cl->dataDir.empty() && !replay)
        options.dataDir = cl->dataDir;
    else if (!replay && !cl->level)
        options.dataDir = engine::PlayerPrefs::DefaultDataDir();
    if (!cl->assetsDir.empty()) options.assetsDir = cl->assetsDir;
    engine::World world(options);
    if (!platform->Attach(world, &error)) engine::Log::Error(error);
    const std::optional<int> level = replay ? replay->level : cl->level;
    const std::optional<int> startLevel = level || !cl->record.empty() ? app::RunWatch::StartLevel(world, level) : std::nullopt;
    if (replay) {
        std::string made;
        for (const auto& f : replay->flags) made += " " + f;
        std::printf("replaying %s from level %d, seed %llu%s%s\n", replay->scene.c_str(), replay->level.value_or(1),
                    static_cast<unsigned long long>(replay->seed), made.empty() ? "" : "; recorded with:", made.c_str());
    }

    // The built-in player takes the pointer, and a recording records what it did; a
    // replay brings back what it did without it.
    if (cl->autoplay && !replay) world.SetInputSource(std::make_unique<game::AutoPlayer>(cl->autoplaySkill, options.seed));
    // Or it only shows what it would press, and whoever reads that presses it for real.
    engine::ShadowInputSource* shadow = nullptr;
    if (cl->advise && !cl->autoplay && !replay) {
        auto source = std::make_unique<engine::ShadowInputSource>(
            world.ReleaseInputSource(), std::make_unique<game::AutoPlayer>(cl->autoplaySkill, options.seed), &engine::Platform::PublishAdvice);
        shadow = source.get();
        world.SetInputSource(std::move(source));
    }

    engine::InputRecording recording;
    recording.seed = options.seed;
    recording.scene = cl->scene;
    recording.level = startLevel;
    if (cl->autoplay) recording.skill = cl->autoplaySkill;
    recording.flags = args;
    engine::ReplayInputSource* player = nullptr;
    engine::RecordingInputSource* recorder = nullptr;
    if (replay) {
        auto source = std::make_unique<engine::ReplayInputSource>(*replay);
        player = source.get();
        world.SetInputSource(std::move(source));
    } else if (!cl->record.empty()) {
        auto source = std::make_unique<engine::RecordingInputSource>(world.ReleaseInputSource(), recording);
        recorder = source.get();
        world.SetInputSource(std::move(source));
    }

    app::RunWatch watch(world, statsFile.get(), cl->levels, options.headless);
    app::PlayStats* stats = watch.stats();
    // With --levels, the picture is of the last level as it ended, not of the black after it.
    std::optional<app::LevelEndShot> endShot;
    if (!cl->screenshot.empty() && cl->levels)
        endShot.emplace([&] { return watch.summary().EndedCount() == *cl->levels - 1; });
    bool endShotSaved = false;
    Stop stop = Stop::None;
    const std::string scene = replay ? replay->scene : cl->scene;
    if (!world.LoadSceneNow(scene, nullptr, true)) return Fail("cannot start: scene \"" + scene + "\" did not load");
    // The game plays on without a service, but not as it should: say so.
    if (scene == "StartScene")
        for (const auto& fault : app::ServiceCheck::StartScene(world, world.AssetPath("scenes/StartScene.json").string()))
            engine::Log::Error(fault);

    const long frames = cl->frames.value_or(-1);
    const bool realTime = po.video == Video::Window && !replay;
    float dt = options.fixedFrameTime;
    long f = 0;
    float waited = 0.f;  // real seconds spent waiting for advice to be pressed
    // One frame; false when the run is over.
    auto frame = [&] {
        if (g_stopSignal) return stop = Stop::Signal, false;
        if (frames >= 0 && f >= frames) return stop = Stop::Frames, false;
        if (shadow && !shadow->Pressed()) {  // the frame waits for its advice to be pressed
            waited += platform->EndFrame();
            return true;
        }
        ++f;
        if (player) {
            const auto next = player->NextFrameTime();
            if (!next) return stop = Stop::ReplayOver, false;  // the recorded run is over
            dt = *next;
        }
        if (recorder) recorder->SetFrameTime(dt);
        world.RunFrame(dt);
        if (endShot && endShot->Due() && !(endShotSaved = platform->SaveScreenshot(cl->screenshot, &error)))
            engine::Log::Error(error);
        const Stop watched = StopOf(watch.AfterFrame());
        if (shadow) shadow->Advise();
        if (watched != Stop::None) return stop = watched, false;
        const float real = platform->EndFrame() + std::exchange(waited, 0.f);
        if (realTime && real > 0.f) dt = real;
        return true;
    };
    auto finish = [&] {
        // A reached --levels count stops the run as the next level begins: that one has
        // not been played. Any other stop ends the level in play with the run.
        watch.Finish(stop != Stop::Levels);
        int rc = 0;
        if (stats && stats->WriteFailed())
            rc = Fail("cannot write stats to " + cl->stats + (stats->WriteError().empty() ? "" : ": " + stats->WriteError()));
        if (stop == Stop::Unplayable)
            rc = Fail("level " + std::to_string(watch.unplayableLevel()) + " cannot be played (the log above says why)");
        if (!cl->screenshot.empty() && !endShotSaved && !platform->SaveScreenshot(cl->screenshot, &error)) rc = Fail(error);
        if (replay || recorder) std::printf("state hash: %016llx\n", static_cast<unsigned long long>(engine::HashWorldState(world)));
        if (recorder && !recording.Save(cl->record, &error)) rc = Fail(error);
        world.Shutdown();
        return rc;
    };
    return platform->Run(frame, finish);
}
