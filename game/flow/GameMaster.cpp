/*
 * Applies the process-wide settings, then checks the stored data's version, all from Awake and
 * only in the instance that wins the singleton check.
 */
#include "game/flow/GameMaster.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"

namespace game {

SKY_COMPONENT(GameMaster, toolkit::MonoValues);

void GameMaster::Awake() {
    // A duplicate leaves here, before it can touch settings or stored data.
    if (!MakeSingleton()) return;
    SetupGameParameters();
    CheckGameVersion();
    // Game time runs at 0.85 of real time: 2 real seconds advance it by 1.7.
    engine::Time::SetTimeScale(kTimeScale);
}

void GameMaster::SetupGameParameters() {
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    engine::Input::SetMultiTouchEnabled(false);
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->Init();
}

void GameMaster::CheckGameVersion() {
    if (engine::PlayerPrefs* prefs = engine::PlayerPrefs::Current()) CheckGameVersion(*prefs);
}

void GameMaster::CheckGameVersion(engine::PlayerPrefs& prefs) {
    // A missing key reads as 0, so unversioned data takes the same path as version 1, while 2
    // returns below.
    const int version = prefs.GetInt(kVersion, 0);
    if (version > 1) return;
    // What the wipe drops stays beside the new file, and the player is told where; when
    // no copy can be made nothing is dropped (the stored data is played as it is).
    std::filesystem::path kept;
    // Built before the wipe, which removes the key it describes.
    const std::string stored = prefs.HasKey(kVersion) ? "stored data of version " + std::to_string(version)
                                                       : "stored data without a version";
    if (!prefs.KeepCopy(&kept)) {
        engine::Log::Error("GameMaster: " + stored + " is kept as it is, since no copy of it could be made");
        return;
    }
    prefs.DeleteAll();
    // Stamped after DeleteAll, which would drop it; without the stamp the next start would wipe
    // again.
    prefs.SetInt(kVersion, kDataVersion);
    if (!kept.empty())
        engine::Log::Warning("GameMaster: " + stored + " (" + prefs.FilePath().string() + ") is older than version " +
                             std::to_string(kDataVersion) + " and starts afresh; the old file is kept as " + kept.string());
}

} // namespace game
