/*
 * Builds a complete WAV image in memory, a 44-byte header followed by the samples, and writes it
 * in one go. The arguments are checked before the file is opened, so bad ones leave an existing
 * file untouched.
 */
#include "engine/audio/WavWriter.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace engine {

namespace {

void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

int16_t ToPcm16(float s) {
    // NaN and infinities become silence, as lround has no usable result for them.
    if (!std::isfinite(s)) return 0;
    s = std::fmax(-1.f, std::fmin(1.f, s));
    // Scaling by 32767 keeps +1 within range; -1 becomes -32767, so -32768 is not produced.
    return static_cast<int16_t>(std::lround(s * 32767.f));
}

} // namespace

bool WriteWav16(const std::filesystem::path& path, int sampleRate, int channels, const std::vector<float>& samples) {
    if (channels != 1 && channels != 2) return false;
    if (sampleRate <= 0 || sampleRate > 1'000'000) return false;
    if (samples.size() % static_cast<size_t>(channels) != 0) return false;
    // The RIFF size, 36 + 2 bytes per sample, must fit in 32 bits.
    if (samples.size() > (UINT32_MAX - 36u) / 2u) return false;

    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const auto frameBytes = static_cast<uint16_t>(channels * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the data.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate) * frameBytes);
    Put16(out, frameBytes);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (float s : samples) Put16(out, static_cast<uint16_t>(ToPcm16(s)));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    // Closing flushes buffered bytes, so a write error may show only here.
    if (!file) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return false;
    }
    return true;
}

} // namespace engine
