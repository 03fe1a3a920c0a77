#pragma once
#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Plays nothing and remembers the latest requests, for tests and headless runs. The
// memory is bounded: a headless game left running for hours plays sounds all along.
class NullAudioBackend : public AudioBackend {
public:
    // When this many are kept, the older half is dropped.
    static constexpr size_t kMaxKept = 4096;

    struct Play {
        std::string clip;   // the clip's name
        float volume = 0.f;
        uint64_t sequence = 0;  // CueSequence number: order among sounds and pulses
    };

    using AudioBackend::PlayOneShot;
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) override;
    int PlayLoop(std::shared_ptr<const AudioClip> clip, float volume) override;
    void SetLoopVolume(int id, float volume) override;
    void StopLoop(int id) override;

    struct Loop {
        int id = 0;
        std::string clip;
        float volume = 0.f;
    };
    // The loops playing now, in the order they started.
    const std::vector<Loop>& Loops() const { return loops_; }

    // Oldest first; at most kMaxKept.
    const std::vector<Play>& Plays() const { return plays_; }
    void Clear() { plays_.clear(); }

private:
    std::vector<Play> plays_;
    std::vector<Loop> loops_;
    int lastLoop_ = 0;
};

} // namespace engine
