#pragma once
#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Plays nothing and remembers every request, for tests and headless runs.
class NullAudioBackend : public AudioBackend {
public:
    struct Play {
        std::string clip;   // the clip's name
        float volume = 0.f;
        uint64_t sequence = 0;  // CueSequence number: order among sounds and pulses
    };

    void PlayOneShot(const AudioClip& clip, float volume) override;

    const std::vector<Play>& Plays() const { return plays_; }
    void Clear() { plays_.clear(); }

private:
    std::vector<Play> plays_;
};

} // namespace engine
