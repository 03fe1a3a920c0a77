#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Service.h"

namespace game {

class GameSounds;

// The persistent sound and haptic service. Every cue checks the player's sound switch
// and every pulse the haptic switch (each independently, sound first); the coin and
// click cues are throttled in game time, a blocked cue neither sounding nor pulsing.
class SoundsManager : public Service<SoundsManager> {
public:
    // Engine hooks
    void Awake() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    void PrepareHaptics() {}
    void Clean();

    // Cues
    void PlayGatherSFX(std::optional<engine::Vector3> pos, bool useHaptic);
    void PlayRushSFX(std::optional<engine::Vector3> pos, bool useHaptic);
    void PlayCaptureSFX(std::optional<engine::Vector3> pos, bool useHaptic);
    void PlayPerfectSFX();
    void PlayFailedSFX();
    void PlayPassedSFX();
    void PlayCoinSFX();
    void PlayClickSFX();

    // The player's switches; false without a data store.
    bool hasSounds() const;
    bool hasHaptic() const;

    template <class V>
    void Fields(V& v) {
        v("coinDelay", coinDelay);
        v("clickDelay", clickDelay);
    }

    engine::Ref<GameSounds> sounds;
    float coinDelay = 0.f;
    float clickDelay = 0.f;
    std::optional<float> coinTime;
    std::optional<float> clickTime;

private:
    // True, and the time stamped, when the throttled cue may play now.
    static bool PassThrottle(std::optional<float>& lastTime, float delay);

    engine::Subscription gameCleaned_;
};

} // namespace game
