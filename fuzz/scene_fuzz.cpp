// A scene file as the game reads it: loaded by name, awakened, then a few frames played.
#include "FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& assets = fuzz::FuzzAssets::Get();
    assets.Put("scenes/Fuzz.json", data, size);
    auto world = fuzz::QuietWorld(assets.dir());
    world->LoadSceneNow("Fuzz");
    world->RunFrames(fuzz::kFrames);
    world->Shutdown();
    return 0;
}
