/*
 * Records requests instead of playing them, numbering each as it arrives.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/CueSequence.h"

namespace engine {

void NullAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    // At 4096 entries the oldest 2048 go together, so this costly shift is rare.
    if (plays_.size() >= kMaxKept) plays_.erase(plays_.begin(), plays_.begin() + kMaxKept / 2);
    plays_.push_back({clip.name, volume, CueSequence::Next()});
}

} // namespace engine
