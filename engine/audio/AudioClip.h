#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Decoded PCM sound: interleaved float samples in [-1, 1].
class AudioClip {
public:
    // Reads a RIFF/WAVE file of 8- or 16-bit PCM, mono or stereo, at any sample rate.
    // On failure returns nothing and, when `error` is given, a message that names the
    // file and what is wrong with it.
    static std::optional<AudioClip> LoadWav(const std::filesystem::path& path, std::string* error = nullptr);

    // Seconds of sound; 0 for an empty or ill-formed clip.
    float Length() const;
    int FrameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }

    std::string name;            // the file's stem
    int sampleRate = 0;          // frames per second
    int channels = 0;            // 1 or 2
    std::vector<float> samples;  // interleaved: L R L R ... for stereo
};

} // namespace engine
