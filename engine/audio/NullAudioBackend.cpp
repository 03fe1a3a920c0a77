/*
 * Records sound requests instead of playing them: one-shots go into a bounded, numbered list, and
 * loops stay listed until stopped.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/CueSequence.h"

namespace engine {

void AudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    PlayOneShot(std::make_shared<const AudioClip>(clip), volume);
}

void NullAudioBackend::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip) return;
    // At the cap the older half goes at once, so the costly shift from the front is rare.
    if (plays_.size() >= kMaxKept) plays_.erase(plays_.begin(), plays_.begin() + kMaxKept / 2);
    plays_.push_back({clip->name, volume, CueSequence::Next()});
}

int NullAudioBackend::PlayLoop(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip) return 0;
    // Counting up rather than using the list's size keeps a stopped loop's id from being reused.
    loops_.push_back({++lastLoop_, clip->name, volume});
    return lastLoop_;
}

void NullAudioBackend::SetLoopVolume(int id, float volume) {
    for (Loop& l : loops_)
        if (l.id == id) l.volume = volume;
}

void NullAudioBackend::StopLoop(int id) {
    std::erase_if(loops_, [id](const Loop& l) { return l.id == id; });
}

} // namespace engine
