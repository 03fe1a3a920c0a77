// The layout tool's path: a scene file is loaded, bound to an edit session, sorted by
// the level layout tool and written back into its own text. Whatever the session
// produces must read back as the scene it holds.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "FuzzAssets.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneEditSession.h"
#include "engine/data/SceneLoader.h"
#include "game/islands/EditorLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& assets = fuzz::FuzzAssets::Get();
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto world = fuzz::QuietWorld(assets.dir());
    std::string error;
    const auto json = engine::ParseJsonText(text, "Fuzz.json", &error);
    if (!json) {
        world->Shutdown();
        return 0;
    }
    auto ordered = engine::OrderedJson::parse(text, nullptr, false);
    engine::SceneLoader loader(*world);
    std::vector<engine::SceneObject*> roots;
    loader.LoadSceneJson(*json, "Fuzz.json", &roots);
    if (!loader.HasErrors() && !ordered.is_discarded()) {
        engine::SceneEditSession session(std::move(ordered), roots, world->templates(), text);
        if (session.ok()) {
            engine::SceneObject* tool = world->CreateObject("EditorLayout");
            tool->AddComponent<game::EditorLayout>()->FillLevelStructure();
            world->DestroyImmediate(tool);
            session.Update();
            const auto edited = engine::OrderedJson::parse(session.Dump(), nullptr, false);
            if (edited.is_discarded() || edited != session.scene()) std::abort();
        }
    }
    world->Shutdown();
    return 0;
}
