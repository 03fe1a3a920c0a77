#pragma once
#include <optional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/services/SFXParams.h"
#include "toolkit/core/MonoValues.h"

namespace game {

// Owns the game's cues and plays them, one-shot, on the audio source of its object.
// A cue with a world position is attenuated by its distance to the player through
// `distanceCurve` (input 0 at the player, 1 at `maxDistance` and beyond). It also keeps
// the music and the islands' ambience looping, each on the audio source of its child
// "Music" and "Ambience" (their clips and volumes are theirs), while the player's sound
// switch is on; switched off, both stop at once.
class GameSounds : public toolkit::MonoValues {
public:
    void Awake() override;
    void Update() override;  // the loops follow the sound switch
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    // Playback
    void PlaySound(const SFXParams& sfx, std::optional<engine::Vector3> pos, float volumeC);
    void PlayGatherSFX(std::optional<engine::Vector3> pos) { PlaySound(gatherSFX, pos, 1.f); }
    void PlayRushSFX(std::optional<engine::Vector3> pos) { PlaySound(rushSFX, pos, 1.f); }
    void PlayCaptureSFX(std::optional<engine::Vector3> pos) { PlaySound(captureSFX, pos, 1.f); }
    void PlayPerfectSFX() { PlaySound(perfectSFX, std::nullopt, 1.f); }
    void PlayFailedSFX() { PlaySound(failedSFX, std::nullopt, 1.f); }
    void PlayPassedSFX() { PlaySound(passedSFX, std::nullopt, 1.f); }
    void PlayCoinSFX() { PlaySound(coinSFX, std::nullopt, 1.f); }
    void PlayClickSFX() { PlaySound(clickSFX, std::nullopt, 1.f); }
    void Clean() {}

    // A random element other than the previous pick (held in `index`, updated); an
    // array of one gives its only element, an empty one nothing.
    static const SFXParams* GetGroupSound(const std::vector<SFXParams>& group, std::optional<int>& index);

    engine::AudioSource* Source() const { return source_.get(); }
    engine::AudioSource* MusicSource() const { return music_.get(); }
    engine::AudioSource* AmbienceSource() const { return ambience_.get(); }

    template <class V>
    void Fields(V& v) {
        v("maxDistance", maxDistance);
        v("distanceCurve", distanceCurve);
        v("gatherSFX", gatherSFX);
        v("rushSFX", rushSFX);
        v("captureSFX", captureSFX);
        v("perfectSFX", perfectSFX);
        v("failedSFX", failedSFX);
        v("passedSFX", passedSFX);
        v("coinSFX", coinSFX);
        v("clickSFX", clickSFX);
    }

    float maxDistance = 0.f;
    engine::AnimationCurve distanceCurve;
    SFXParams gatherSFX, rushSFX, captureSFX;
    SFXParams perfectSFX, failedSFX, passedSFX;
    SFXParams coinSFX, clickSFX;

private:
    // The volume factor of a cue at `pos` heard from `listener`.
    float Attenuation(const engine::Vector3& listener, const engine::Vector3& pos) const;

    engine::Ref<engine::AudioSource> source_;
    engine::Ref<engine::AudioSource> music_;
    engine::Ref<engine::AudioSource> ambience_;
};

} // namespace game
