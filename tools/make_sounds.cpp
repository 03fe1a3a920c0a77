// Writes the game's placeholder sounds: short synthesized tones and noise bursts,
// 44100 Hz mono 16-bit, and two loops kept small at lower rates (a music loop and the
// wind and birds of the islands). Usage: make_sounds [output folder] (default:
// assets/sounds).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"

namespace {

// Renders a fixed set of sound cues into mono float buffers and saves each as its own WAV file.
// Three generators (summed notes, filtered noise, a pitch glide) shape their samples with the same
// envelope, and some cues layer several buffers into one. The table in main pairs a file name with
// a function that builds the samples, and the loop after it renders and writes one cue at a time.
// Times are in seconds until they are multiplied by this rate to give sample counts.
constexpr int kRate = 44100;
constexpr float kTwoPi = 6.2831853f;

// Deterministic noise, so the files come out the same on every run.
class Noise {
public:
    // The seed fixes the whole sequence, so layers that should not sound identical need different
    // seeds.
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next() {
        // Unsigned arithmetic wraps modulo 2^32, which this generator relies on.
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in such a generator. The remaining 24 bits
        // fit a float exactly and map 0..16777215 to -1 up to just under 1.
        return static_cast<float>(state_ >> 8) / 8388608.f - 1.f;
    }

private:
    uint32_t state_;
};

// Attack-decay envelope: a quick linear rise, then an exponential fall to silence.
float Envelope(float t, float length, float attack, float decay) {
    // Callers pass times before a note starts or after it ends and count on getting zero.
    if (t < 0.f || t > length) return 0.f;
    // The test avoids dividing by zero when no attack is wanted.
    const float rise = attack > 0.f ? std::fmin(t / attack, 1.f) : 1.f;
    const float tail = std::fmin((length - t) / 0.01f, 1.f);  // no click at the cut
    // decay is a time constant, not a duration: the level drops to about 37% after each decay
    // seconds, so it must not be zero.
    return rise * std::exp(-t / decay) * tail;
}

struct Note {
    float start;   // seconds
    float length;  // seconds
    float freq;    // Hz
    float gain;
};

// Notes of a soft square-ish tone (a sine with a little third harmonic).
std::vector<float> Tones(float total, const std::vector<Note>& notes, float decay) {
    // The buffer length comes from total alone; a note running past it is cut off without its
    // fade.
    std::vector<float> out(static_cast<size_t>(total * kRate), 0.f);
    for (const Note& n : notes)
        for (size_t i = 0; i < out.size(); ++i) {
            // Time counts from the note's own start, so its sine begins at zero whatever its place
            // in the cue.
            const float t = static_cast<float>(i) / kRate - n.start;
            const float env = Envelope(t, n.length, 0.005f, decay);
            if (env == 0.f) continue;
            const float ph = kTwoPi * n.freq * t;
            // Overlapping notes add up, so their gains must be chosen together: the four in
            // "passed" sum to 0.73.
            out[i] += n.gain * env * (std::sin(ph) + 0.2f * std::sin(3.f * ph));
        }
    return out;
}

// A burst of noise through a one-pole low-pass whose cut-off moves from `from` to `to`.
std::vector<float> NoiseBurst(float length, float from, float to, float decay, float gain, uint32_t seed) {
    std::vector<float> out(static_cast<size_t>(length * kRate), 0.f);
    Noise noise(seed);
    float y = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float cutoff = from + (to - from) * (t / length);
        // Converts the cut-off to a smoothing factor between 0 and 1: 400 Hz gives about 0.055,
        // 4000 Hz about 0.43. Lower cut-offs also make the noise quieter.
        const float a = 1.f - std::exp(-kTwoPi * cutoff / kRate);
        y += a * (noise.Next() - y);
        out[i] = gain * Envelope(t, length, 0.004f, decay) * y;
    }
    return out;
}

// A tone gliding from one pitch to another.
std::vector<float> Glide(float length, float from, float to, float decay, float gain) {
    std::vector<float> out(static_cast<size_t>(length * kRate), 0.f);
    float phase = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Interpolates by ratio, so the pitch moves evenly to the ear: 600 to 900 Hz passes about
        // 735 at the midpoint. Both ends must be above zero.
        const float f = from * std::pow(to / from, t / length);
        // Phase is accumulated because the frequency changes with each sample; multiplying the
        // current frequency by t would bend the glide away from f.
        phase += kTwoPi * f / kRate;
        out[i] = gain * Envelope(t, length, 0.006f, decay) * std::sin(phase);
    }
    return out;
}

// Makes `made` (the loop and `fade` samples more) into a seamless loop: its overhang is
// faded into its start.
std::vector<float> Seamless(std::vector<float> made, size_t fade) {
    if (made.size() <= fade) return made;
    const size_t n = made.size() - fade;
    for (size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        made[i] = made[i] * w + made[n + i] * (1.f - w);
    }
    made.resize(n);
    return made;
}

// A music loop at `rate`: a soft pad, a plucked bass and an arpeggio over four chords,
// two beats each; tails that run past the end come round to the start.
std::vector<float> MusicLoop(int rate) {
    const float beat = 0.8f;
    const float length = beat * 8.f;
    const size_t n = static_cast<size_t>(length * static_cast<float>(rate));
    std::vector<float> out(n, 0.f);
    auto note = [&](float start, float dur, float freq, float gain, float attack, float decay) {
        const size_t first = static_cast<size_t>(start * static_cast<float>(rate));
        const size_t count = static_cast<size_t>((dur + decay * 3.f) * static_cast<float>(rate));
        for (size_t k = 0; k < count; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(rate);
            const float rise = std::fmin(t / attack, 1.f);
            const float fall = t < dur ? 1.f : std::exp(-(t - dur) / decay);
            const float ph = kTwoPi * freq * t;
            out[(first + k) % n] += gain * rise * fall * (std::sin(ph) + 0.12f * std::sin(2.f * ph));
        }
    };
    const float chords[4][3] = {{261.63f, 329.63f, 392.f}, {220.f, 261.63f, 329.63f},
                                {174.61f, 220.f, 261.63f}, {196.f, 246.94f, 293.66f}};
    for (int c = 0; c < 4; ++c) {
        const float at = static_cast<float>(c) * beat * 2.f;
        for (float f : chords[c]) note(at, beat * 1.7f, f, 0.07f, 0.35f, 0.3f);
        note(at, 0.05f, chords[c][0] * 0.5f, 0.22f, 0.01f, 0.35f);
        note(at + beat, 0.05f, chords[c][0] * 0.5f, 0.16f, 0.01f, 0.3f);
        for (int k = 0; k < 4; ++k)
            note(at + static_cast<float>(k) * beat * 0.5f, 0.02f, chords[c][k % 3] * 2.f, 0.06f, 0.005f, 0.18f);
    }
    return out;
}

// The islands' air at `rate`: wind (low noise swelling and falling) and now and then a
// bird.
std::vector<float> AmbienceLoop(int rate) {
    const float length = 4.f, fade = 0.5f;
    const size_t n = static_cast<size_t>((length + fade) * static_cast<float>(rate));
    std::vector<float> out(n, 0.f);
    Noise noise(51u);
    float low = 0.f, lower = 0.f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        low += 0.04f * (noise.Next() - low);
        lower += 0.02f * (low - lower);
        const float swell = 0.55f + 0.3f * std::sin(kTwoPi * t / length) + 0.15f * std::sin(kTwoPi * 3.f * t / length);
        out[i] = 2.2f * lower * swell;
    }
    const float chirps[][2] = {{0.6f, 2600.f}, {0.75f, 3000.f}, {2.9f, 2300.f}};
    for (const auto& c : chirps) {
        float phase = 0.f;
        const size_t first = static_cast<size_t>(c[0] * static_cast<float>(rate));
        const size_t count = static_cast<size_t>(0.09f * static_cast<float>(rate));
        for (size_t k = 0; k < count && first + k < n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(rate);
            phase += kTwoPi * c[1] * (1.f + 0.25f * std::sin(kTwoPi * t / 0.09f)) / static_cast<float>(rate);
            out[first + k] += 0.08f * std::sin(phase) * std::sin(3.14159265f * t / 0.09f);
        }
    }
    return Seamless(std::move(out), static_cast<size_t>(fade * static_cast<float>(rate)));
}

void Mix(std::vector<float>& into, const std::vector<float>& other) {
    // Grows the target so a longer or delayed layer is kept whole.
    if (into.size() < other.size()) into.resize(other.size(), 0.f);
    for (size_t i = 0; i < other.size(); ++i) into[i] += other[i];
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(SKYBEAM_ASSETS_DIR) / "sounds";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    // C major pitches
    const float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, C6 = 1046.5f, B5 = 987.77f, E6 = 1318.5f;
    const float A4 = 440.f, F4 = 349.23f, D4 = 293.66f;

    struct Cue {
        std::string name;
        std::function<std::vector<float>()> make;
        int rate = kRate;
    };
    constexpr int kMusicRate = 16000, kAirRate = 11025;
    std::vector<Cue> cues = {
        {"perfect", [&] { return Tones(0.32f, {{0.f, 0.1f, C5, 0.3f}, {0.07f, 0.1f, E5, 0.3f},
                                              {0.14f, 0.18f, G5, 0.3f}}, 0.12f); }},
        {"passed", [&] { return Tones(0.33f, {{0.f, 0.33f, C5, 0.22f}, {0.f, 0.33f, E5, 0.18f},
                                             {0.f, 0.33f, G5, 0.18f}, {0.1f, 0.23f, C6, 0.15f}}, 0.15f); }},
        {"failed", [&] { return Tones(0.33f, {{0.f, 0.15f, A4, 0.35f}, {0.13f, 0.2f, F4, 0.35f},
                                             {0.13f, 0.2f, D4, 0.2f}}, 0.12f); }},
        {"gather", [&] { return Glide(0.12f, 600.f, 900.f, 0.05f, 0.4f); }},
        {"rush", [&] { return NoiseBurst(0.25f, 400.f, 4000.f, 0.12f, 0.9f, 7u); }},
        {"capture", [&] {
             auto s = Glide(0.1f, 500.f, 800.f, 0.06f, 0.35f);
             auto hi = Glide(0.1f, 800.f, 1200.f, 0.06f, 0.35f);
             std::vector<float> delayed(static_cast<size_t>(0.08f * kRate), 0.f);
             delayed.insert(delayed.end(), hi.begin(), hi.end());
             Mix(s, delayed);
             return s;
         }},
        // A knock-down: a dull thud with a short crack on top.
        {"knock", [&] {
             std::vector<float> thud = NoiseBurst(0.22f, 260.f, 120.f, 0.06f, 1.f, 31u);
             const std::vector<float> crack = NoiseBurst(0.06f, 2500.f, 1500.f, 0.012f, 0.5f, 32u);
             for (size_t i = 0; i < crack.size() && i < thud.size(); ++i) thud[i] += crack[i];
             return thud;
         }},
        // A fortress coming down: a long rumble under a spray of smaller knocks.
        {"crash", [&] {
             std::vector<float> rumble = NoiseBurst(1.1f, 180.f, 60.f, 0.45f, 1.f, 41u);
             for (int k = 0; k < 6; ++k) {
                 const std::vector<float> hit = NoiseBurst(0.12f, 900.f + 150.f * static_cast<float>(k), 500.f, 0.03f, 0.5f,
                                                           42u + static_cast<uint32_t>(k));
                 const size_t at = static_cast<size_t>(kRate * (0.04f + 0.11f * static_cast<float>(k)));
                 for (size_t i = 0; i < hit.size() && at + i < rumble.size(); ++i) rumble[at + i] += hit[i] * 0.7f;
             }
             return rumble;
         }},
        {"coin", [&] { return Tones(0.2f, {{0.f, 0.06f, B5, 0.3f}, {0.05f, 0.15f, E6, 0.3f}}, 0.07f); }},
        {"click", [&] { return NoiseBurst(0.03f, 6000.f, 3000.f, 0.006f, 0.8f, 11u); }},
        {"step1", [&] { return NoiseBurst(0.08f, 900.f, 300.f, 0.025f, 0.9f, 21u); }},
        {"step2", [&] { return NoiseBurst(0.08f, 1100.f, 350.f, 0.022f, 0.9f, 22u); }},
        {"step3", [&] { return NoiseBurst(0.08f, 800.f, 250.f, 0.028f, 0.9f, 23u); }},
        {"step4", [&] { return NoiseBurst(0.08f, 1000.f, 320.f, 0.024f, 0.9f, 24u); }},
        // A flung object striking something: a knock with a woody crack on top.
        {"hit", [&] {
             std::vector<float> thud = NoiseBurst(0.16f, 500.f, 160.f, 0.04f, 1.f, 61u);
             Mix(thud, NoiseBurst(0.05f, 3200.f, 1800.f, 0.01f, 0.6f, 62u));
             return thud;
         }},
        // A wave cleared without a scratch: a bright rising chime.
        {"chime", [&] { return Tones(0.5f, {{0.f, 0.12f, G5, 0.25f}, {0.08f, 0.12f, C6, 0.25f},
                                            {0.16f, 0.3f, E6, 0.28f}}, 0.16f); }},
        {"music", [&] { return MusicLoop(kMusicRate); }, kMusicRate},
        {"ambience", [&] { return AmbienceLoop(kAirRate); }, kAirRate},
    };

    int failures = 0;
    for (const auto& [name, make, rate] : cues) {
        const std::filesystem::path file = dir / (name + ".wav");
        if (engine::WriteWav16(file, rate, 1, make())) {
            std::printf("%s (%ju bytes)\n", file.string().c_str(),
                        static_cast<uintmax_t>(std::filesystem::file_size(file, ec)));
        } else {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", file.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
