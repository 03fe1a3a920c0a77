// Rendering cost of the busiest scene we have: the render demo (islands, fortress,
// characters, beam, sparks, UI) with extra identical props on the home island.
//
//   RenderFrame/N      whole frames drawn offscreen at 1280 x 720 and waited for
//   BuildDrawList/N    the CPU side alone: walking the scene into a draw list
//
// The counters show what the GPU was asked for; drawCalls must not grow with N.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/world/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "AssetsCopy.h"

using namespace engine;

namespace {

// One GL context for the whole run; worlds come and go in front of it.
struct OffscreenGl {
    std::unique_ptr<Platform> platform;
    std::string error;

    static OffscreenGl& Get() {
        static OffscreenGl gl;
        return gl;
    }
    OffscreenGl() {
        PlatformOptions o;
        o.video = PlatformOptions::Video::Offscreen;
        o.audio = o.haptics = false;
        o.width = 1280;
        o.height = 720;
        platform = Platform::Create(o, &error);
    }
};

// The shipped data with the test scenes beside it, made once for the whole run.
const testing_support::AssetsCopy& DemoAssets() {
    static const testing_support::AssetsCopy assets(true);
    return assets;
}

// Null when the demo scene does not load: a benchmark of an empty scene would mislead.
std::unique_ptr<World> DemoWorld(int props) {
    WorldOptions o;
    o.echoLog = false;
    o.assetsDir = DemoAssets().dir();
    auto world = std::make_unique<World>(o);
    if (!world->LoadSceneNow("RenderDemo")) return nullptr;
    auto crate = std::make_shared<Material>();
    crate->color = Color(0.79f, 0.55f, 0.27f, 1.f);
    SceneObject* group = world->CreateObject("Props");
    for (int i = 0; i < props; ++i) {
        SceneObject* o = world->CreateObject("Crate", group);
        o->transform().SetPosition({-4.f + static_cast<float>(i % 20) * 0.42f, 0.16f, -7.f + static_cast<float>(i / 20) * 0.5f});
        o->transform().SetLocalScale(Vector3(0.32f));
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = "Cube";
        r->SetSharedMaterials({crate});
    }
    return world;
}

void RenderFrame(benchmark::State& state) {
    OffscreenGl& gl = OffscreenGl::Get();
    if (!gl.platform) {
        state.SkipWithError(("no offscreen GL context: " + gl.error).c_str());
        return;
    }
    const int props = static_cast<int>(state.range(0));
    auto world = DemoWorld(props);
    if (!world) {
        state.SkipWithError("the render demo scene does not load");
        return;
    }
    std::string error;
    if (!gl.platform->Attach(*world, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GlRenderer* renderer = gl.platform->renderer();
    for (int i = 0; i < 5; ++i) world->RunFrame();  // first frames upload meshes and textures
    renderer->Finish();
    for (auto _ : state) {
        world->RunFrame();
        renderer->Finish();
    }
    const RenderStats& s = renderer->LastStats();
    state.counters["props"] = props;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["instances"] = s.meshInstances;
    state.counters["triangles"] = s.triangles;
    world->Shutdown();
}

void BuildDrawList(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    auto world = DemoWorld(props);
    if (!world) {
        state.SkipWithError("the render demo scene does not load");
        return;
    }
    auto null = std::make_unique<NullRenderer>(*world);
    NullRenderer* renderer = null.get();
    world->AddSystem(std::move(null));
    world->RunFrame();
    for (auto _ : state) renderer->Render();
    state.counters["props"] = props;
    state.counters["drawCalls"] = renderer->LastFrame().DrawCalls();
    world->Shutdown();
}

} // namespace

BENCHMARK(RenderFrame)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildDrawList)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
