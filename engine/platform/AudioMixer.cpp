/*
 * Mixes playing clips into interleaved stereo floats, resampling each from its own rate to the
 * output rate. Starting a sound appends a voice, and each mix adds the voices together and
 * advances their positions, so playback carries on from one block to the next. One-shots have loop
 * id 0 and stay listed after their end until the next one-shot is started; loops run until stopped
 * by id.
 */
#include "engine/platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

bool Finished(const auto& v) { return v.loop == 0 && v.position >= v.clip->FrameCount(); }

} // namespace

AudioMixer::AudioMixer(int sampleRate) : rate_(std::max(1, sampleRate)) {}

void AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume) {
    std::erase_if(voices_, [](const Voice& v) { return Finished(v); });
    if (!clip || volume <= 0.f || clip->FrameCount() <= 0 || clip->sampleRate <= 0) return;
    // Loops count towards the limit but are not evicted; voices are appended, so the first
    // one-shot found is the oldest.
    if (voices_.size() >= static_cast<size_t>(kMaxVoices)) {
        const auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.loop == 0; });
        if (oldest == voices_.end()) return;
        voices_.erase(oldest);
    }
    // Clip frames per output frame: a 22050 Hz clip at a 44100 Hz output advances 0.5.
    const double step = static_cast<double>(clip->sampleRate) / rate_;
    voices_.push_back({std::move(clip), 0.0, step, volume});
}

int AudioMixer::PlayLoop(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip || clip->FrameCount() <= 0 || clip->sampleRate <= 0) return 0;
    const double step = static_cast<double>(clip->sampleRate) / rate_;
    // A silent loop is kept, so its volume can be raised later.
    voices_.push_back({std::move(clip), 0.0, step, std::max(0.f, volume), ++lastLoop_});
    return lastLoop_;
}

void AudioMixer::SetLoopVolume(int id, float volume) {
    for (Voice& v : voices_)
        if (id != 0 && v.loop == id) v.volume = std::max(0.f, volume);
}

void AudioMixer::StopLoop(int id) {
    // Without the zero check, the 0 from a failed PlayLoop would stop every one-shot.
    std::erase_if(voices_, [id](const Voice& v) { return id != 0 && v.loop == id; });
}

int AudioMixer::Voices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !Finished(v); }));
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.f);
    for (Voice& v : voices_) {
        const AudioClip& c = *v.clip;
        const int count = c.FrameCount();
        for (int f = 0; f < frames; ++f) {
            // Subtracting keeps the fraction: with 100 frames, 100.5 becomes 0.5.
            if (v.loop != 0 && v.position >= count) v.position -= count;
            const int i = static_cast<int>(v.position);
            if (i >= count) break;
            const float t = static_cast<float>(v.position - i);
            // A loop runs on into its own start.
            const int j = v.loop != 0 ? (i + 1) % count : std::min(i + 1, count - 1);
            auto sample = [&](int frame, int ch) {
                // A mono clip feeds both outputs from channel 0.
                return c.samples[static_cast<size_t>(frame * c.channels + std::min(ch, c.channels - 1))];
            };
            for (int ch = 0; ch < 2; ++ch) {
                const float s = sample(i, ch) + (sample(j, ch) - sample(i, ch)) * t;
                out[f * 2 + ch] += s * v.volume;
            }
            v.position += v.step;
        }
    }
    // Clamped only after summing, so voices of opposite sign can cancel first.
    for (size_t k = 0; k < static_cast<size_t>(frames) * 2; ++k) out[k] = std::clamp(out[k], -1.f, 1.f);
}

} // namespace engine
