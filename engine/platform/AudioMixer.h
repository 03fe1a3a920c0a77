#pragma once
#include <memory>
#include <vector>

namespace engine {

class AudioClip;

// Sums one-shots into interleaved stereo float frames at the device's rate: each
// voice plays its clip once from the start at its volume, resampled linearly, mono
// clips on both sides. A voice holds its clip, so nothing it mixes is ever freed under
// it; finished voices let go of their clips on the next Play, on the caller's thread,
// never in Mix (the audio thread frees nothing). Not thread-safe: its owner locks
// around it.
class AudioMixer {
public:
    static constexpr int kMaxVoices = 32;  // past this the oldest voice makes room

    explicit AudioMixer(int sampleRate);

    // Ignores clips without samples and volumes of 0 or less.
    void Play(std::shared_ptr<const AudioClip> clip, float volume);
    // Writes `frames` stereo frames (2 × frames floats), silence where nothing plays,
    // each sample clamped to [-1, 1]. Finished voices fall silent.
    void Mix(float* out, int frames);
    // Voices still sounding.
    int Voices() const;
    int sampleRate() const { return rate_; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position;  // in the clip's frames
        double step;      // clip frames per output frame
        float volume;
    };
    int rate_;
    std::vector<Voice> voices_;
};

} // namespace engine
