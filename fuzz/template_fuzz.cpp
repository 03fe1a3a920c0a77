// A template file, instanced as the game instances templates (it may name itself and
// the shipped templates), then a few frames played.
#include "FuzzAssets.h"
#include "engine/data/Instantiate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& assets = fuzz::FuzzAssets::Get();
    assets.Put("templates/Fuzz.json", data, size);
    auto world = fuzz::QuietWorld(assets.dir());
    engine::TemplateRef ref;
    ref.name = "Fuzz";
    engine::Instantiate(ref);
    engine::Instantiate(ref, engine::Vector3(1.f, 2.f, 3.f), engine::Quaternion(1.f, 0.f, 0.f, 0.f));
    world->RunFrames(fuzz::kFrames);
    world->Shutdown();
    return 0;
}
