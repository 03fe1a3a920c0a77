/*
 * Answers for the parameters, localization, pointer and screen by asking the singleton or the
 * engine on each call, so no answer outlives a change of instance or screen size.
 */
#include "game/core/Fast.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "game/core/GameParameters.h"
#include "toolkit/localization/LocalizationManager.h"

namespace game {

GameParameters* Fast::gameParams() { return GameParameters::Instance; }
toolkit::LocalizationManager* Fast::localization() { return toolkit::LocalizationManager::Instance; }

bool Fast::TouchDown() { return engine::Input::GetPointerDown(); }
bool Fast::TouchOn() { return engine::Input::GetPointer(); }
bool Fast::TouchUp() { return engine::Input::GetPointerUp(); }
engine::Vector3 Fast::TouchPos() { return engine::Vector3(engine::Input::pointerPosition(), 0.f); }

engine::Vector2 Fast::ScreenSize() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

// A 1920 by 1080 screen gives (960, 540).
engine::Vector2 Fast::HalfScreen() { return ScreenSize() * 0.5f; }

// The hashes are computed once, during static initialization, so static initializers in other
// source files must not rely on them being ready.
const int32_t Fast::runHash = engine::Animator::StringToHash("Run");
const int32_t Fast::shootHash = engine::Animator::StringToHash("Shoot");
const int32_t Fast::flyHash = engine::Animator::StringToHash("Fly");
const int32_t Fast::fallHash = engine::Animator::StringToHash("Fall");
const int32_t Fast::takeHash = engine::Animator::StringToHash("Take");

} // namespace game
