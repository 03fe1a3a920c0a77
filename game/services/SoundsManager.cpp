/*
 * Turns named game cues into a sound played by the GameSounds on the same object and, for some
 * cues, a haptic pulse sent straight to the engine. Awake must run first, since it finds that
 * component and subscribes Clean to the session's cleaned event. Coin and click cues pass through
 * PassThrottle before either output is considered.
 */
#include "game/services/SoundsManager.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/tween/TweenManager.h"
#include "game/services/GameData.h"
#include "game/core/GameSession.h"
#include "game/services/GameSounds.h"

namespace game {

SKY_COMPONENT(SoundsManager, toolkit::MonoValues);

namespace {
using engine::HapticType;
} // namespace

// A component that fails MakeSingleton returns before subscribing, so its Clean is not run by the
// event.
void SoundsManager::Awake() {
    if (!MakeSingleton()) return;
    sounds.Reset(GetComponent<GameSounds>());
    gameCleaned_ = GameSession::GameCleaned.Subscribe(this, &SoundsManager::Clean);
}

void SoundsManager::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!GetComponent<GameSounds>()) faults.push_back("needs a GameSounds on its object");
}

// The throttle stamps are kept, so a coin or click window can span a clean.
void SoundsManager::Clean() {
    StopAllRoutines();
    CancelInvoke();
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->Kill(&gameObject());
    if (sounds) sounds->Clean();
}

bool SoundsManager::hasSounds() const { return GameData::Instance && GameData::Instance->Sounds(); }

bool SoundsManager::hasHaptic() const { return GameData::Instance && GameData::Instance->Haptic(); }

// ---------------------------------------------------------------------------------
// Cues

void SoundsManager::PlayGatherSFX(std::optional<engine::Vector3> pos, bool useHaptic) {
    // Without a GameSounds the sound is skipped, but the pulse below can still play.
    if (hasSounds() && sounds) sounds->PlayGatherSFX(pos);
    if (hasHaptic() && useHaptic) engine::Haptics::Play(HapticType::LightImpact);
}

void SoundsManager::PlayRushSFX(std::optional<engine::Vector3> pos, bool useHaptic) {
    if (hasSounds() && sounds) sounds->PlayRushSFX(pos);
    if (hasHaptic() && useHaptic) engine::Haptics::Play(HapticType::MediumImpact);
}

void SoundsManager::PlayCaptureSFX(std::optional<engine::Vector3> pos, bool useHaptic) {
    if (hasSounds() && sounds) sounds->PlayCaptureSFX(pos);
    if (hasHaptic() && useHaptic) engine::Haptics::Play(HapticType::Success);
}

void SoundsManager::PlayPerfectSFX() {
    if (hasSounds() && sounds) sounds->PlayPerfectSFX();
    if (hasHaptic()) engine::Haptics::Play(HapticType::HeavyImpact);
}

void SoundsManager::PlayFailedSFX() {
    if (hasSounds() && sounds) sounds->PlayFailedSFX();
    if (hasHaptic()) engine::Haptics::Play(HapticType::HeavyImpact);
}

// The one cue with no pulse.
void SoundsManager::PlayPassedSFX() {
    if (hasSounds() && sounds) sounds->PlayPassedSFX();
}

void SoundsManager::PlayCoinSFX() {
    // The stamp is taken before the switches are read, so a muted coin cue still uses up its
    // window.
    if (!PassThrottle(coinTime, coinDelay)) return;
    if (hasSounds() && sounds) sounds->PlayCoinSFX();
    if (hasHaptic()) engine::Haptics::Play(HapticType::LightImpact);
}

void SoundsManager::PlayClickSFX() {
    if (!PassThrottle(clickTime, clickDelay)) return;
    if (hasSounds() && sounds) sounds->PlayClickSFX();
    if (hasHaptic()) engine::Haptics::Play(HapticType::LightImpact);
}

// An empty lastTime passes, so the first cue is not delayed. A blocked call leaves the stamp
// alone, so rapid repeats cannot extend the wait: with delay 0.5 and a stamp of 2.0, 2.25 is
// blocked and 2.5 passes.
bool SoundsManager::PassThrottle(std::optional<float>& lastTime, float delay) {
    const float now = engine::Time::time();
    if (lastTime && now - *lastTime < delay) return false;
    lastTime = now;
    return true;
}

} // namespace game
