#pragma once
#include <filesystem>
#include <vector>

namespace engine {

// Writes interleaved float samples (clamped to [-1, 1]) as a 16-bit PCM WAV file.
// Returns false, leaving no file behind, when the arguments make no sound file
// (channels not 1 or 2, sample rate outside 1..1000000, samples not a whole number
// of frames) or the file cannot be written.
bool WriteWav16(const std::filesystem::path& path, int sampleRate, int channels, const std::vector<float>& samples);

} // namespace engine
