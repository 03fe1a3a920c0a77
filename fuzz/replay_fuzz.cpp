// A replay file: read, written again and read back the same, then played for a few
// frames from its scene as the game plays a replay.
#include <cstdlib>

#include "FuzzAssets.h"
#include "engine/core/Log.h"
#include "engine/input/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& assets = fuzz::FuzzAssets::Get();
    assets.Put("replay.jsonl", data, size);
    std::string error;
    const auto recording = engine::InputRecording::Load(assets.dir() / "replay.jsonl", &error);
    if (!recording) return 0;
    if (!recording->Save(assets.dir() / "again.jsonl", &error)) std::abort();
    const auto again = engine::InputRecording::Load(assets.dir() / "again.jsonl", &error);
    if (!again || again->frames.size() != recording->frames.size() || again->seed != recording->seed) std::abort();

    engine::Log::Clear();
    engine::WorldOptions o;
    o.assetsDir = assets.dir();
    o.echoLog = false;
    o.seed = recording->seed;
    engine::World world(o);
    auto source = std::make_unique<engine::ReplayInputSource>(*recording);
    engine::ReplayInputSource* player = source.get();
    world.SetInputSource(std::move(source));
    if (world.LoadSceneNow(recording->scene))
        for (int f = 0; f < fuzz::kFrames; ++f) {
            const auto dt = player->NextFrameTime();
            if (!dt) break;
            world.RunFrame(*dt);
        }
    world.Shutdown();
    return 0;
}
