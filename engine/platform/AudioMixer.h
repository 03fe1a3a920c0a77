#pragma once
#include <memory>
#include <vector>

namespace engine {

class AudioClip;

// Sums one-shots and loops into interleaved stereo float frames at the device's rate:
// each voice plays its clip from the start at its volume (a loop runs on into its own
// start until stopped), resampled linearly, mono clips on both sides. A voice holds its clip, so nothing it mixes is ever freed under
// it; finished voices let go of their clips on the next Play, on the caller's thread,
// never in Mix (the audio thread frees nothing). Not thread-safe: its owner locks
// around it.
class AudioMixer {
public:
    static constexpr int kMaxVoices = 32;  // past this the oldest one-shot makes room

    explicit AudioMixer(int sampleRate);

    // Ignores clips without samples and volumes of 0 or less.
    void Play(std::shared_ptr<const AudioClip> clip, float volume);
    // A voice that starts again at its end until stopped; never made room for. Returns
    // its id (above 0), or 0 for a clip without samples.
    int PlayLoop(std::shared_ptr<const AudioClip> clip, float volume);
    void SetLoopVolume(int id, float volume);
    void StopLoop(int id);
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
        int loop = 0;  // the loop's id; 0 for a one-shot
    };
    int rate_;
    int lastLoop_ = 0;
    std::vector<Voice> voices_;
};

} // namespace engine
