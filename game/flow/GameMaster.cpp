#include "game/flow/GameMaster.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"

namespace game {

SKY_COMPONENT(GameMaster, toolkit::MonoValues);

void GameMaster::Awake() {
    if (!MakeSingleton()) return;
    SetupGameParameters();
    CheckGameVersion();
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
    if (prefs.GetInt(kVersion, 0) > 1) return;
    prefs.DeleteAll();
    prefs.SetInt(kVersion, kDataVersion);
}

} // namespace game
