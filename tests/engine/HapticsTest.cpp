/*
 * Checks that haptic requests go to whichever backend is current, and that the null audio and
 * haptic backends keep a usable log of what they were asked to play. Tests install a backend
 * through SetCurrent, send pulses through Haptics::Play and read them back from Pulses(). The
 * current backend is process-wide state, so tests that leave a living backend installed set it
 * back to nullptr before that backend goes out of scope.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/NullHapticBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using engine::HapticBackend;
using engine::Haptics;
using engine::HapticType;
using engine::NullHapticBackend;

namespace {

// Drops everything but the type of each pulse, so whole lists can be compared without knowing the
// sequence numbers.
std::vector<HapticType> Types(const NullHapticBackend& b) {
    std::vector<HapticType> types;
    for (const auto& p : b.Pulses()) types.push_back(p.type);
    return types;
}

TEST(HapticsTest, PlayForwardsToTheCurrentBackendOnly) {
    NullHapticBackend first, second;
    Haptics::Play(HapticType::Success);  // no backend yet: nothing to reach, no failure

    HapticBackend::SetCurrent(&first);
    Haptics::Play(HapticType::LightImpact);
    Haptics::Play(HapticType::MediumImpact);
    HapticBackend::SetCurrent(&second);
    Haptics::Play(HapticType::HeavyImpact);
    Haptics::Play(HapticType::Success);
    HapticBackend::SetCurrent(nullptr);
    // With the current backend cleared this pulse must reach neither log; the exact list
    // comparisons below would show it as an extra entry.
    Haptics::Play(HapticType::HeavyImpact);

    EXPECT_EQ(Types(first), (std::vector<HapticType>{HapticType::LightImpact, HapticType::MediumImpact}));
    EXPECT_EQ(Types(second), (std::vector<HapticType>{HapticType::HeavyImpact, HapticType::Success}));
    first.Clear();
    EXPECT_TRUE(first.Pulses().empty());
    EXPECT_STREQ(engine::HapticTypeName(HapticType::MediumImpact), "MediumImpact");
}

TEST(HapticsTest, DestroyedBackendStopsBeingCurrent) {
    auto backend = std::make_unique<NullHapticBackend>();
    HapticBackend::SetCurrent(backend.get());
    backend.reset();
    EXPECT_EQ(HapticBackend::Current(), nullptr);
    Haptics::Play(HapticType::LightImpact);  // would reach freed memory if the pointer stayed
}

TEST(HapticsTest, SoundsAndPulsesShareOneRequestOrder) {
    engine::NullAudioBackend audio;
    NullHapticBackend haptics;
    HapticBackend::SetCurrent(&haptics);
    engine::AudioClip clip;
    clip.name = "failed";

    audio.PlayOneShot(clip, 1.f);
    Haptics::Play(HapticType::HeavyImpact);
    audio.PlayOneShot(clip, 1.f);
    HapticBackend::SetCurrent(nullptr);

    ASSERT_EQ(audio.Plays().size(), 2u);
    ASSERT_EQ(haptics.Pulses().size(), 1u);
    // The two logs are separate lists, so only sequence numbers drawn from one common count can
    // place the pulse between the two sounds.
    EXPECT_LT(audio.Plays()[0].sequence, haptics.Pulses()[0].sequence);
    EXPECT_LT(haptics.Pulses()[0].sequence, audio.Plays()[1].sequence);
}

// A headless game runs for hours: what the stand-in backends remember must not grow
// with it, while the latest requests stay readable in order.
TEST(HapticsTest, StandInBackendsKeepABoundedTailOfRequests) {
    engine::NullAudioBackend audio;
    NullHapticBackend haptics;
    engine::AudioClip clip;
    // Passes the limit several times over and ends a little beyond a multiple of it, so trimming
    // has to work repeatedly and not just once.
    const size_t total = 3 * engine::NullAudioBackend::kMaxKept + 5;
    for (size_t i = 0; i < total; ++i) {
        clip.name = "step_" + std::to_string(i);
        audio.PlayOneShot(clip, 1.f);
        haptics.Pulse(i + 1 == total ? HapticType::Success : HapticType::LightImpact);
    }
    ASSERT_LE(audio.Plays().size(), engine::NullAudioBackend::kMaxKept);
    ASSERT_LE(haptics.Pulses().size(), NullHapticBackend::kMaxKept);
    // The log may be cut back by more than one entry at a time, but at least half the limit must
    // remain readable.
    ASSERT_GE(audio.Plays().size(), engine::NullAudioBackend::kMaxKept / 2);
    EXPECT_EQ(audio.Plays().back().clip, "step_" + std::to_string(total - 1));
    EXPECT_EQ(haptics.Pulses().back().type, HapticType::Success);
    for (size_t k = 1; k < audio.Plays().size(); ++k)
        ASSERT_LT(audio.Plays()[k - 1].sequence, audio.Plays()[k].sequence);
    // The kept ones are the latest, without a gap.
    const size_t first = total - audio.Plays().size();
    // If 60 of 305 requests were kept, first would be 245 and the log would run from step_245 to
    // step_304.
    EXPECT_EQ(audio.Plays().front().clip, "step_" + std::to_string(first));
}

} // namespace
