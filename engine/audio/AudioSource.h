#pragma once
#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips through the current audio backend. One-shots overlap freely.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.f;
    bool mute = false;

    // Plays `c` once at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale = 1.f);
    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1.f);
    void Play();

    template <class V>
    void Fields(V& v) {
        v("clip", clip);
        v("volume", volume);
        v("mute", mute);
    }
};

} // namespace engine
