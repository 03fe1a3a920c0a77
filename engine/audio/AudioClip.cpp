/*
 * Turns the bytes of a WAV file into float samples. LoadWav reads the whole file into memory,
 * walks its chunks to find the format and the sample data, checks the format fields against each
 * other, and only then builds the clip, so a caller gets a complete clip or nothing. The byte
 * helpers do no bounds checks of their own; LoadWav makes sure each offset lies inside the buffer
 * before using them.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Low byte first, as RIFF stores numbers: the bytes 0x44 0xAC give 0xAC44 = 44100.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // Each byte is widened before its shift, because a top byte of 128 or more shifted by 24 does
    // not fit a signed int.
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Four-character code, quoted, with unprintable bytes shown as '?'.
std::string FourCC(const std::vector<uint8_t>& b, size_t at) {
    std::string s = "\"";
    for (size_t i = 0; i < 4; ++i) s += (b[at + i] >= 32 && b[at + i] < 127) ? static_cast<char>(b[at + i]) : '?';
    return s + "\"";
}

bool Is(const std::vector<uint8_t>& b, size_t at, const char* id) {
    for (size_t i = 0; i < 4; ++i)
        if (b[at + i] != static_cast<uint8_t>(id[i])) return false;
    return true;
}

std::optional<AudioClip> Fail(const std::filesystem::path& path, std::string* error, const std::string& what) {
    if (error) *error = path.string() + ": " + what;
    return std::nullopt;
}

} // namespace

float AudioClip::Length() const {
    if (sampleRate <= 0) return 0.f;
    // Counts frames, not samples: 88200 stereo samples at 44100 per second are 44100 frames, so 1
    // second.
    return static_cast<float>(FrameCount()) / static_cast<float>(sampleRate);
}

std::optional<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, error, "cannot open the file");
    std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return Fail(path, error, "cannot read the file");

    if (b.size() < 12)
        return Fail(path, error, "file is " + std::to_string(b.size()) + " bytes, too short for a WAV header");
    if (!Is(b, 0, "RIFF")) return Fail(path, error, "not a RIFF file (starts with " + FourCC(b, 0) + ")");
    if (!Is(b, 8, "WAVE")) return Fail(path, error, "RIFF type is " + FourCC(b, 8) + ", expected \"WAVE\"");

    // Chunks may come in any order and unknown ones are skipped; the first "fmt " and
    // the first "data" are the ones used.
    std::optional<size_t> fmtAt, dataAt;
    uint32_t fmtSize = 0, dataSize = 0;
    size_t pos = 12;
    // A chunk starts with a 4-byte id and a 4-byte size. Fewer than 8 bytes left end the walk
    // without an error.
    while (pos + 8 <= b.size()) {
        uint32_t size = U32(b, pos + 4);
        size_t body = pos + 8;
        // The subtraction cannot wrap, since the loop condition keeps body within the file. The
        // reads from the two chosen chunks further down rely on this check.
        if (size > b.size() - body)
            return Fail(path, error,
                        "chunk " + FourCC(b, pos) + " at byte " + std::to_string(pos) + " claims " +
                            std::to_string(size) + " bytes but only " + std::to_string(b.size() - body) +
                            " remain (runs past the end of the file)");
        if (Is(b, pos, "fmt ") && !fmtAt) {
            fmtAt = body;
            fmtSize = size;
        } else if (Is(b, pos, "data") && !dataAt) {
            dataAt = body;
            dataSize = size;
        }
        // A 5-byte chunk advances by 6. If the last chunk lacks its pad byte, pos lands one past
        // the end and the loop stops.
        pos = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    if (!fmtAt) return Fail(path, error, "no \"fmt \" chunk");
    if (!dataAt) return Fail(path, error, "no \"data\" chunk");
    // The fields read below reach up to byte 15 of the chunk.
    if (fmtSize < 16)
        return Fail(path, error, "\"fmt \" chunk is " + std::to_string(fmtSize) + " bytes, at least 16 expected");

    size_t f = *fmtAt;
    uint16_t format = U16(b, f);
    uint16_t channels = U16(b, f + 2);
    uint32_t rate = U32(b, f + 4);
    uint16_t blockAlign = U16(b, f + 12);
    uint16_t bits = U16(b, f + 14);
    // Needs 26 bytes because the field sits at 24 and 25. A shorter extensible chunk keeps its
    // 0xFFFE and is refused below.
    if (format == kFormatExtensible && fmtSize >= 26) format = U16(b, f + 24);  // sub-format GUID's first field
    if (format != kFormatPcm)
        return Fail(path, error, "unsupported sample format " + std::to_string(format) + " (only PCM is supported)");
    if (bits != 8 && bits != 16)
        return Fail(path, error, "unsupported sample size of " + std::to_string(bits) + " bits (8 or 16 expected)");
    if (channels != 1 && channels != 2)
        return Fail(path, error, "unsupported channel count " + std::to_string(channels) + " (1 or 2 expected)");
    if (rate == 0 || rate > 1'000'000)
        return Fail(path, error, "sample rate " + std::to_string(rate) + " is out of range");
    // 16-bit stereo gives 2 * 2 = 4. The checks above keep this from being zero, which the modulo
    // below needs.
    uint32_t frameBytes = channels * (bits / 8u);
    if (blockAlign != frameBytes)
        return Fail(path, error,
                    "block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                        " channel(s) of " + std::to_string(bits) + " bits");
    if (dataSize % frameBytes != 0)
        return Fail(path, error,
                    "\"data\" chunk of " + std::to_string(dataSize) + " bytes is not a whole number of " +
                        std::to_string(frameBytes) + "-byte frames");

    AudioClip clip;
    clip.name = path.stem().string();
    clip.sampleRate = static_cast<int>(rate);
    clip.channels = channels;
    size_t count = dataSize / (bits / 8u);
    clip.samples.resize(count);
    size_t d = *dataAt;
    if (bits == 8) {
        // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
        // about 0.992.
        for (size_t i = 0; i < count; ++i) clip.samples[i] = (static_cast<float>(b[d + i]) - 128.f) / 128.f;
    } else {
        // 16-bit samples are signed, so the cast restores the sign: 0x8000 is -32768 and becomes
        // -1.
        for (size_t i = 0; i < count; ++i)
            clip.samples[i] = static_cast<float>(static_cast<int16_t>(U16(b, d + 2 * i))) / 32768.f;
    }
    return clip;
}

} // namespace engine
