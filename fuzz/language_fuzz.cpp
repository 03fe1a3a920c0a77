// A language file read by the localization manager as the start scene sets it up, and
// its texts asked for by key.
#include "FuzzAssets.h"
#include "engine/core/SceneObject.h"
#include "toolkit/localization/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& assets = fuzz::FuzzAssets::Get();
    assets.Put("languages/Fuzz.xml", data, size);
    auto world = fuzz::QuietWorld(assets.dir());
    engine::SceneObject* holder = world->CreateObject("Localization");
    world->BeginLoading();
    auto* manager = holder->AddComponent<toolkit::LocalizationManager>();
    manager->languageFiles = {"Fuzz.xml", "English.xml"};
    world->EndLoading();
    world->AwakeComponents({manager});
    for (const auto& language : manager->languages) {
        manager->currentLanguageID = language.languageID;
        for (const auto& entry : language.textKeyValueList) (void)manager->GetText(entry.key);
    }
    world->RunFrames(1);
    world->Shutdown();
    return 0;
}
