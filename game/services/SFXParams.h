#pragma once
#include "engine/audio/AudioClipRef.h"

namespace game {

// A sound cue: a clip (may be empty) and its base volume.
struct SFXParams {
    engine::AudioClipRef audio;
    float volume = 1.f;

    template <class V>
    void Fields(V& v) {
        v("audio", audio);
        v("volume", volume);
    }
};

} // namespace game
