/*
 * Checks WAV reading and writing and the audio backend that only records. The helpers build files
 * byte by byte: U16 and U32 make the numbers, Chunk and Fmt the chunks, and Riff wraps them into a
 * file. That allows layouts and faults to be tested apart from WriteWav16. The fixture puts the
 * bytes in a temporary folder, and LoadWav must return either the expected samples or nothing plus
 * a reason.
 */
#include "TempDir.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/WavWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

namespace fs = std::filesystem;
using engine::AudioBackend;
using engine::AudioClip;
using engine::NullAudioBackend;
using engine::WriteWav16;

namespace {

// Low byte first, as WAV requires: 0x8000 becomes 00 80. Both characters are kept even when zero,
// so U16(0) is two bytes long.
std::string U16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string U32(uint32_t v) { return U16(static_cast<uint16_t>(v & 0xFFFF)) + U16(static_cast<uint16_t>(v >> 16)); }

// The id must have four characters. An odd body gets a zero byte that the size field leaves out:
// "abc" is stored with size 3 but takes 12 bytes with its header.
std::string Chunk(const char* id, const std::string& body) {
    std::string c = std::string(id, 4) + U32(static_cast<uint32_t>(body.size())) + body;
    if (body.size() % 2) c += '\0';
    return c;
}

// Without a blockAlign the right one is worked out: 2 channels of 16 bits make 4 bytes per frame.
// Passing one lets a test write a header that contradicts itself.
std::string Fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, int blockAlign = -1) {
    uint16_t align = blockAlign >= 0 ? static_cast<uint16_t>(blockAlign) : static_cast<uint16_t>(channels * bits / 8);
    return Chunk("fmt ", U16(format) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits));
}

// The size counts "WAVE" and the chunks, but not the 8 bytes of "RIFF" and the size itself.
std::string Riff(const std::string& chunks) { return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }

class AudioClipTest : public ::testing::Test {
protected:
    fs::path Write(const std::string& name, const std::string& bytes) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    // Must stay above dir, which is a reference into it and is bound when the fixture is built.
    testing_support::TempDir tmp{"skybeam-audio"};
    const fs::path& dir = tmp.dir();
};

TEST_F(AudioClipTest, WrittenMonoClipReadsBack) {
    // The last two values lie outside -1 to 1 and exercise the clamp.
    const std::vector<float> samples = {0.f, 0.5f, -0.5f, 1.f, -1.f, 0.123f, 1.7f, -3.f};
    fs::path path = dir / "hit.wav";
    ASSERT_TRUE(WriteWav16(path, 22050, 1, samples));
    // The header takes 44 bytes: 12 for RIFF, 24 for the format chunk and 8 in front of the data.
    // Eight samples of 2 bytes bring the file to 60.
    EXPECT_EQ(fs::file_size(path), 44u + 2 * samples.size());

    std::string error;
    auto clip = AudioClip::LoadWav(path, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "hit");
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->channels, 1);
    ASSERT_EQ(clip->samples.size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float want = std::max(-1.f, std::min(1.f, samples[i]));  // the writer clamps
        // Rounding to 16 bits loses a little, so about one step of difference is allowed.
        EXPECT_NEAR(clip->samples[i], want, 1.f / 32767.f) << "sample " << i;
    }
    EXPECT_FLOAT_EQ(clip->Length(), 8.f / 22050.f);
}

TEST_F(AudioClipTest, DecodesEightAndSixteenBitWhateverTheChunkOrder) {
    // 8-bit is unsigned around 128; 16-bit is signed little-endian. The files carry an
    // extra odd-sized chunk (padded) and put "data" before "fmt ".
    std::string eight = Riff(Chunk("LIST", "abc") + Chunk("data", std::string("\x00\x80\xff\x40", 4)) +
                             Fmt(1, 2, 8000, 8));
    // Here the odd-sized extra chunk sits between the format and the data, so a reader that skips
    // its padding wrongly misses "data".
    std::string sixteen = Riff(Fmt(1, 1, 44100, 16) + Chunk("junk", "x") +
                               Chunk("data", U16(0x8000) + U16(0x7FFF) + U16(0x0000) + U16(0xC000)));
    // Extensible header whose sub-format is PCM.
    std::string extBody = U16(0xFFFE) + U16(1) + U32(48000) + U32(96000) + U16(2) + U16(16) + U16(22) + U16(16) +
                          U32(4) + U16(1) + std::string(14, '\x10');
    // The format body is 40 bytes: 16 plain ones, the extension size of 22, then 2 + 4 + 16. The
    // sub-format's last 14 bytes are filler, so only its leading 1 marks it as PCM.
    std::string extensible = Riff(Chunk("fmt ", extBody) + Chunk("data", U16(0x4000)));

    std::string error;
    auto a = AudioClip::LoadWav(Write("eight.wav", eight), &error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->channels, 2);
    EXPECT_EQ(a->sampleRate, 8000);
    // Each byte maps to (b - 128) / 128: 0x00 gives -1, 0x80 gives 0, 0xff gives 127/128 and 0x40
    // gives -0.5. These fractions are exact in a float, so plain equality works.
    EXPECT_EQ(a->samples, (std::vector<float>{-1.f, 0.f, 127.f / 128.f, -0.5f}));
    // Four samples on two channels are two frames, and the length counts frames.
    EXPECT_FLOAT_EQ(a->Length(), 2.f / 8000.f);

    auto b = AudioClip::LoadWav(Write("sixteen.wav", sixteen), &error);
    ASSERT_TRUE(b) << error;
    // Samples are divided by 32768, so 0xC000, which is -16384, gives -0.5, while the largest
    // value stays just below 1.
    EXPECT_EQ(b->samples, (std::vector<float>{-1.f, 32767.f / 32768.f, 0.f, -0.5f}));

    auto c = AudioClip::LoadWav(Write("ext.wav", extensible), &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->samples, (std::vector<float>{0.5f}));
}

TEST_F(AudioClipTest, MalformedFilesAreRejectedWithAReason) {
    const std::string pcm = Chunk("data", U16(1) + U16(2));
    // Each row pairs a file with a piece of text its error must contain. In "data past end" the
    // chunk starts at byte 36, after 12 bytes of RIFF header and 24 of format. In "partial frame"
    // three 2-byte samples make 6 bytes, which 4-byte stereo frames cannot divide.
    const struct {
        const char* label;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"short", "RIFF\x04\0\0\0", "too short"},
        {"not riff", "RIFX" + U32(4) + "WAVE" + Fmt(1, 1, 8000, 16) + pcm, "not a RIFF file"},
        {"not wave", "RIFF" + U32(4) + "AVI " + Fmt(1, 1, 8000, 16) + pcm, "expected \"WAVE\""},
        {"no fmt", Riff(pcm), "no \"fmt \" chunk"},
        {"no data", Riff(Fmt(1, 1, 8000, 16)), "no \"data\" chunk"},
        {"fmt too short", Riff(Chunk("fmt ", std::string(14, '\x01')) + pcm), "at least 16"},
        {"float samples", Riff(Fmt(3, 1, 8000, 32) + pcm), "unsupported sample format 3"},
        {"24-bit", Riff(Fmt(1, 1, 8000, 24) + pcm), "24 bits"},
        {"six channels", Riff(Fmt(1, 6, 8000, 16) + pcm), "channel count 6"},
        {"zero rate", Riff(Fmt(1, 1, 0, 16) + pcm), "sample rate 0"},
        {"bad block align", Riff(Fmt(1, 2, 8000, 16, 2) + pcm), "block align 2"},
        {"data past end", Riff(Fmt(1, 1, 8000, 16)) + "data" + U32(1000) + U16(1), "\"data\" at byte 36 claims 1000"},
        {"partial frame", Riff(Fmt(1, 2, 8000, 16) + Chunk("data", U16(1) + U16(2) + U16(3))), "whole number of 4-byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::path path = Write("bad.wav", c.bytes);
        std::string error;
        EXPECT_FALSE(AudioClip::LoadWav(path, &error));
        // Searching backwards from position 0 can match only at the start, so this demands that
        // the message begins with the file's path.
        EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(AudioClip::LoadWav(path, nullptr));  // no error sink: still just fails
    }

    std::string error;
    EXPECT_FALSE(AudioClip::LoadWav(dir / "missing.wav", &error));
    EXPECT_NE(error.find("missing.wav: cannot open"), std::string::npos) << error;
}

TEST_F(AudioClipTest, WriterRefusesArgumentsThatMakeNoSoundFile) {
    const std::vector<float> three = {0.f, 0.f, 0.f};
    EXPECT_FALSE(WriteWav16(dir / "a.wav", 8000, 2, three));  // not whole stereo frames
    // Three samples would be one whole frame of three channels, so it is the channel count itself
    // that is refused.
    EXPECT_FALSE(WriteWav16(dir / "b.wav", 8000, 3, three));
    EXPECT_FALSE(WriteWav16(dir / "c.wav", 0, 1, three));
    EXPECT_FALSE(WriteWav16(dir / "no-folder" / "d.wav", 8000, 1, three));
    // A refused write leaves no empty or partial file behind, and the absent folder is not
    // created.
    EXPECT_TRUE(fs::is_empty(dir));

    ASSERT_TRUE(WriteWav16(dir / "stereo.wav", 8000, 2, {0.25f, -0.25f}));
    auto clip = AudioClip::LoadWav(dir / "stereo.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->FrameCount(), 1);
}

TEST(NullAudioBackendTest, RecordsEveryPlayUntilCleared) {
    NullAudioBackend backend;
    AudioClip clip;
    clip.name = "perfect";
    backend.PlayOneShot(clip, 0.8f);
    backend.PlayOneShot(clip, 0.8f);  // overlapping one-shots are separate plays
    // Renaming the same clip must not alter the plays already recorded, so the backend has to keep
    // the name as it was at the time of the play.
    clip.name = "failed";
    backend.PlayOneShot(clip, 0.25f);
    ASSERT_EQ(backend.Plays().size(), 3u);
    EXPECT_EQ(backend.Plays()[0].clip, "perfect");
    EXPECT_FLOAT_EQ(backend.Plays()[0].volume, 0.8f);
    EXPECT_EQ(backend.Plays()[2].clip, "failed");
    EXPECT_FLOAT_EQ(backend.Plays()[2].volume, 0.25f);
    // The sequence numbers tell apart the first two plays, which match in clip and volume.
    EXPECT_LT(backend.Plays()[0].sequence, backend.Plays()[1].sequence);
    EXPECT_LT(backend.Plays()[1].sequence, backend.Plays()[2].sequence);
    backend.Clear();
    EXPECT_TRUE(backend.Plays().empty());
}

TEST(NullAudioBackendTest, CurrentIsClearedWhenItsBackendIsDestroyed) {
    auto backend = std::make_unique<NullAudioBackend>();
    AudioBackend::SetCurrent(backend.get());
    EXPECT_EQ(AudioBackend::Current(), backend.get());
    // Destroying the backend that is current must reset the global pointer, or later sounds would
    // go to a dead object.
    backend.reset();
    EXPECT_EQ(AudioBackend::Current(), nullptr);
}

} // namespace
