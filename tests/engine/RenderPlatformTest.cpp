#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

#include <SDL2/SDL.h>

#include "TestWorld.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/AudioMixer.h"
#include "engine/platform/SdlHapticBackend.h"
#include "engine/platform/SdlInputSource.h"

using namespace engine;

namespace {

// Window and touch events as SDL delivers them, fed straight to the source: no
// display or SDL start-up needed.
class RenderPlatformInput : public ::testing::Test {
protected:
    void SetUp() override {
        Input::SetMultiTouchEnabled(true);
        source_.SetWindowSize(100, 200, 200, 400);  // a high-density window: 2 pixels per unit
    }
    // The flag is static, so a test that turned it off would otherwise change the ones after it,
    // even when it stops early.
    void TearDown() override { Input::SetMultiTouchEnabled(true); }

    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the fields have to be written through the member that belongs
        // to the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        source_.Handle(e);
    }
    // x and y are fractions of the window, 0 to 1 with y downwards, as SDL reports touches; Mouse
    // takes window units instead.
    void Touch(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        source_.Handle(e);
    }
    // Taking empties the source's queue, so a test sees just what was handled since the last call.
    std::vector<PointerEvent> Take() {
        std::vector<PointerEvent> out;
        source_.TakeEvents(out);
        return out;
    }

    SdlInputSource source_{nullptr};
};

} // namespace

TEST_F(RenderPlatformInput, MouseIsFingerZeroInPixelsFromTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 25, 50);
    Mouse(SDL_MOUSEMOTION, 75, 150);
    Mouse(SDL_MOUSEBUTTONUP, 100, 200);
    const auto ev = Take();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].type, PointerEvent::Type::Down);
    EXPECT_EQ(ev[0].finger, 0);
    // (25, 50) units are (50, 100) pixels at 2 per unit. y is then counted from the bottom: 400 -
    // 100 = 300.
    EXPECT_EQ(ev[0].position, Vector2(50, 300));
    EXPECT_EQ(ev[1].type, PointerEvent::Type::Move);
    EXPECT_EQ(ev[1].position, Vector2(150, 100));
    EXPECT_EQ(ev[2].type, PointerEvent::Type::Up);
    EXPECT_EQ(ev[2].position, Vector2(200, 0));
    EXPECT_TRUE(Take().empty());
}

TEST_F(RenderPlatformInput, TouchesGetSmallFingerNumbersAndCountOnce) {
    Touch(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, 25, 50, SDL_TOUCH_MOUSEID);  // SDL's copy of the same touch
    Touch(SDL_FINGERDOWN, 42, 0.5f, 1.f);
    Touch(SDL_FINGERUP, 9001, 0.25f, 0.5f);
    Touch(SDL_FINGERDOWN, 7, 0.f, 0.f);  // reuses the lowest free number
    const auto ev = Take();
    // Five events went in; the mouse press marked as a touch copy must not come out.
    ASSERT_EQ(ev.size(), 4u);
    // 0 belongs to the mouse, so touches number from 1: id 9001 gets 1 and id 42 gets 2. Lifting
    // 9001 frees 1, which id 7 then takes.
    EXPECT_EQ(ev[0].finger, 1);
    // 0.25 * 200 = 50, and 400 - 0.25 * 400 = 300.
    EXPECT_EQ(ev[0].position, Vector2(50, 300));
    EXPECT_EQ(ev[1].finger, 2);
    EXPECT_EQ(ev[1].position, Vector2(100, 0));
    EXPECT_EQ(ev[2].type, PointerEvent::Type::Up);
    EXPECT_EQ(ev[2].finger, 1);
    EXPECT_EQ(ev[3].finger, 1);
    EXPECT_EQ(ev[3].position, Vector2(0, 400));
}

TEST_F(RenderPlatformInput, WithMultiTouchOffLaterFingersAreDroppedUntilTheyLift) {
    Input::SetMultiTouchEnabled(false);
    Touch(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    Touch(SDL_FINGERDOWN, 2, 0.9f, 0.9f);
    Touch(SDL_FINGERMOTION, 2, 0.8f, 0.8f);
    Touch(SDL_FINGERMOTION, 1, 0.2f, 0.2f);
    Touch(SDL_FINGERUP, 1, 0.2f, 0.2f);
    Touch(SDL_FINGERMOTION, 2, 0.7f, 0.7f);  // still the ignored finger, though the first has gone
    Touch(SDL_FINGERUP, 2, 0.7f, 0.7f);
    Touch(SDL_FINGERDOWN, 3, 0.5f, 0.5f);    // a fresh press counts again
    auto ev = Take();
    // Eight events in, four out: the press, two moves and lift of finger 2 are all dropped.
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].type, PointerEvent::Type::Down);
    EXPECT_EQ(ev[1].type, PointerEvent::Type::Move);
    EXPECT_EQ(ev[2].type, PointerEvent::Type::Up);
    EXPECT_EQ(ev[3].type, PointerEvent::Type::Down);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ev[i].finger, 1);

    // With multi-touch on, the second finger is passed on.
    Touch(SDL_FINGERUP, 3, 0.5f, 0.5f);
    // Drains the queue after the lift, so the last count covers the two new presses alone.
    Take();
    Input::SetMultiTouchEnabled(true);
    Touch(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    Touch(SDL_FINGERDOWN, 2, 0.9f, 0.9f);
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(RenderPlatformInput, EscapeAndClosingTheWindowAskToQuit) {
    // A new source for each event, so an earlier quit request cannot answer for a later one.
    const auto quits = [](const SDL_Event& e) {
        SdlInputSource s(nullptr);
        s.Handle(e);
        return s.QuitRequested();
    };
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_TRUE(quits(e));
    e.key.keysym.sym = SDLK_SPACE;
    EXPECT_FALSE(quits(e));
    // Cleared before reuse, so bytes of the key event are not read as fields of another union
    // member.
    e = SDL_Event{};
    e.type = SDL_QUIT;
    EXPECT_TRUE(quits(e));
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_TRUE(quits(e));
}

// ---------------------------------------------------------------------------------
// Audio mixing

namespace {
std::shared_ptr<const AudioClip> Clip(int rate, int channels, std::vector<float> samples) {
    auto c = std::make_shared<AudioClip>();
    c->name = "test";
    c->sampleRate = rate;
    c->channels = channels;
    c->samples = std::move(samples);
    return c;
}
} // namespace

TEST(RenderPlatformAudio, OneShotsAddUpAtTheirVolumes) {
    AudioMixer mixer(1000);
    const auto a = Clip(1000, 1, {0.5f, 0.5f, 0.5f, 0.5f});
    const auto b = Clip(1000, 2, {0.2f, -0.2f, 0.2f, -0.2f});  // two stereo frames
    mixer.Play(a, 0.5f);
    mixer.Play(b, 1.f);
    mixer.Play(b, 0.f);  // silent: not even a voice
    EXPECT_EQ(mixer.Voices(), 2);
    float out[8];
    mixer.Mix(out, 4);
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.2f);
    EXPECT_FLOAT_EQ(out[1], 0.25f - 0.2f);
    EXPECT_FLOAT_EQ(out[4], 0.25f);  // b has ended, a goes on
    EXPECT_FLOAT_EQ(out[7], 0.25f);
    EXPECT_EQ(mixer.Voices(), 0);
    mixer.Mix(out, 2);
    EXPECT_FLOAT_EQ(out[0], 0.f);
}

TEST(RenderPlatformAudio, ClipsAreResampledAndTheSumIsClamped) {
    AudioMixer mixer(2000);
    const auto ramp = Clip(1000, 1, {0.f, 0.4f, 0.8f});
    mixer.Play(ramp, 1.f);
    float out[12];
    mixer.Mix(out, 6);
    // Twice the clip's rate: every other output frame falls between two samples.
    const float expected[] = {0.f, 0.2f, 0.4f, 0.6f, 0.8f, 0.8f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[i * 2], expected[i], 1e-6f) << "frame " << i;

    const auto loud = Clip(2000, 1, {0.9f, 0.9f});
    mixer.Play(loud, 1.f);
    mixer.Play(loud, 1.f);
    mixer.Mix(out, 1);
    EXPECT_FLOAT_EQ(out[0], 1.f);
}

TEST(RenderPlatformAudio, TooManyVoicesDropTheOldest) {
    AudioMixer mixer(1000);
    const auto one = Clip(1000, 1, std::vector<float>(100, 0.01f));
    for (int i = 0; i < AudioMixer::kMaxVoices + 5; ++i) mixer.Play(one, 1.f);
    EXPECT_EQ(mixer.Voices(), AudioMixer::kMaxVoices);
}

// A device backend without the device: what the audio thread would mix.
class MixingBackend : public AudioBackend {
public:
    using AudioBackend::PlayOneShot;
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) override { mixer.Play(std::move(clip), volume); }
    AudioMixer mixer{44100};  // the shipped clips' rate: one clip frame per output frame
};

// A shipped clip still sounding when its world shuts down, or when the world ends
// (and its clip cache with it), is mixed to its end from memory it holds, and let go
// of only after that.
TEST(RenderPlatformAudio, ASoundPlaysOnAfterItsWorldShutsDownOrEnds) {
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "the world ends" : "the world shuts down");
        MixingBackend backend;
        auto world = testing_support::MakeWorld();
        AudioBackend::SetCurrent(&backend);  // the device the platform hands its world
        const AudioClipRef step{"step1"};
        std::weak_ptr<const AudioClip> held = step.Share();
        ASSERT_FALSE(held.expired());
        const std::vector<float> start(held.lock()->samples.begin(), held.lock()->samples.begin() + 64);
        SceneObject::Create("Speaker")->AddComponent<AudioSource>()->PlayOneShot(step);
        if (ended)
            world.reset();
        else
            world->Shutdown();
        ASSERT_FALSE(held.expired());  // the voice holds it
        float out[128];
        backend.mixer.Mix(out, 64);
        for (int f = 0; f < 64; ++f) EXPECT_NEAR(out[f * 2], std::clamp(start[f], -1.f, 1.f), 0.02f) << "frame " << f;
        std::vector<float> rest(44100 * 2);
        backend.mixer.Mix(rest.data(), 44100);  // past its end
        EXPECT_EQ(backend.mixer.Voices(), 0);
        world.reset();                      // the world's clip cache lets go as it ends
        backend.PlayOneShot(nullptr, 1.f);  // the next play on the main thread lets go
        EXPECT_TRUE(held.expired());
    }
}

// Compares order and difference instead of exact values, which leaves the strengths free to be
// tuned. RumbleFor is static, so no haptic device is needed.
TEST(RenderPlatformHaptics, PulseKindsFeelDifferent) {
    const auto light = SdlHapticBackend::RumbleFor(HapticType::LightImpact);
    const auto medium = SdlHapticBackend::RumbleFor(HapticType::MediumImpact);
    const auto heavy = SdlHapticBackend::RumbleFor(HapticType::HeavyImpact);
    const auto success = SdlHapticBackend::RumbleFor(HapticType::Success);
    EXPECT_LT(light.high, medium.high);
    EXPECT_LT(medium.high, heavy.high);
    EXPECT_LT(light.ms, medium.ms);
    EXPECT_LT(medium.ms, heavy.ms);
    EXPECT_GT(success.ms, heavy.ms);
    EXPECT_NE(success.low, medium.low);
}

// A loop runs on through its end into its start until stopped, and never makes room
// for one-shots: a full mixer drops its oldest one-shot instead.
TEST(RenderPlatformAudio, LoopsWrapUntilStoppedAndKeepTheirVoice) {
    AudioMixer mixer(1000);
    const auto loop = Clip(1000, 1, {0.1f, 0.2f, 0.3f});
    const int id = mixer.PlayLoop(loop, 1.f);
    ASSERT_GT(id, 0);
    for (int i = 0; i < AudioMixer::kMaxVoices + 3; ++i) mixer.Play(loop, 0.5f);
    EXPECT_EQ(mixer.Voices(), AudioMixer::kMaxVoices);
    float out[14];
    mixer.Mix(out, 7);
    // The one-shots have ended; the loop is on its third round.
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    for (int i = 3; i < 7; ++i) EXPECT_NEAR(out[i * 2], expected[i], 1e-6f) << "frame " << i;
    EXPECT_EQ(mixer.Voices(), 1);
    mixer.SetLoopVolume(id, 0.5f);
    mixer.Mix(out, 1);
    EXPECT_NEAR(out[0], 0.1f, 1e-6f);  // 0.2 at half volume
    mixer.StopLoop(id);
    EXPECT_EQ(mixer.Voices(), 0);
    mixer.Mix(out, 1);
    EXPECT_FLOAT_EQ(out[0], 0.f);
}
