#include "game/core/Fast.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "game/flow/GameBlack.h"
#include "game/flow/GameCalculations.h"
#include "game/flow/GameColors.h"
#include "game/services/GameData.h"
#include "game/flow/GameElements.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameMaster.h"
#include "game/core/GameParameters.h"
#include "game/flow/LevelManager.h"
#include "game/services/SlowMotion.h"
#include "game/services/SoundsManager.h"
#include "toolkit/localization/LocalizationManager.h"

namespace game {

GameMaster* Fast::master() { return GameMaster::Instance; }
GameData* Fast::data() { return GameData::Instance; }
GameManager* Fast::gameMgr() { return GameManager::Instance; }
LevelManager* Fast::levelMgr() { return LevelManager::Instance; }
GameCalculations* Fast::calcs() { return GameCalculations::Instance; }
SoundsManager* Fast::sounds() { return SoundsManager::Instance; }
GameElements* Fast::gameElms() { return GameElements::Instance; }
GameParameters* Fast::gameParams() { return GameParameters::Instance; }
GameColors* Fast::colors() { return GameColors::Instance; }
toolkit::LocalizationManager* Fast::localization() { return toolkit::LocalizationManager::Instance; }
SlowMotion* Fast::slowMo() { return SlowMotion::Instance; }
GameBlack* Fast::black() { return GameBlack::Instance; }

PlayerManager* Fast::player() { return GameManager::Instance ? GameManager::Instance->Player.get() : nullptr; }
IslandManager* Fast::island() { return GameManager::Instance ? GameManager::Instance->CurrentIsland() : nullptr; }
int Fast::Level() { return GameData::Instance ? GameData::Instance->Level() : 1; }

bool Fast::GameInactive() { return GameManager::Instance && GameManager::Instance->IsInactive(); }
bool Fast::GamePlaying() { return GameManager::Instance && GameManager::Instance->IsPlaying(); }
bool Fast::GameFailed() { return GameManager::Instance && GameManager::Instance->IsFailed(); }
bool Fast::GameFinished() { return GameManager::Instance && GameManager::Instance->IsFinished(); }

bool Fast::TouchDown() { return engine::Input::GetPointerDown(); }
bool Fast::TouchOn() { return engine::Input::GetPointer(); }
bool Fast::TouchUp() { return engine::Input::GetPointerUp(); }
engine::Vector3 Fast::TouchPos() { return engine::Vector3(engine::Input::pointerPosition(), 0.f); }

engine::Vector2 Fast::ScreenSize() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

engine::Vector2 Fast::HalfScreen() { return ScreenSize() * 0.5f; }

const int32_t Fast::runHash = engine::Animator::StringToHash("Run");
const int32_t Fast::shootHash = engine::Animator::StringToHash("Shoot");
const int32_t Fast::flyHash = engine::Animator::StringToHash("Fly");
const int32_t Fast::fallHash = engine::Animator::StringToHash("Fall");
const int32_t Fast::takeHash = engine::Animator::StringToHash("Take");

} // namespace game
