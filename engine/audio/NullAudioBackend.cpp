#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/CueSequence.h"

namespace engine {

void NullAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    if (plays_.size() >= kMaxKept) plays_.erase(plays_.begin(), plays_.begin() + kMaxKept / 2);
    plays_.push_back({clip.name, volume, CueSequence::Next()});
}

int NullAudioBackend::PlayLoop(const AudioClip& clip, float volume) {
    loops_.push_back({++lastLoop_, clip.name, volume});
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
