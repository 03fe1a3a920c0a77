/*
 * Plays cues through SoundsManager and checks what reaches the null audio and haptic backends,
 * which record plays, loops and pulses. GameSounds holds the clips, volumes and distance curve,
 * while GameData holds the sound and haptic switches. The one-shot records pile up during a test,
 * so the checks compare running totals or look at the last entry. Loops are different: their list
 * shows what is running now.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "TestWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Random.h"
#include "engine/haptics/NullHapticBackend.h"
#include "engine/tween/TweenManager.h"
#include "game/services/GameData.h"
#include "game/flow/GameManager.h"
#include "game/services/GameSounds.h"
#include "game/services/SoundsManager.h"
#include "game/player/PlayerManager.h"

using namespace engine;
using game::GameSounds;
using game::SFXParams;
using game::SoundsManager;

namespace sounds_manager_test {

class SoundsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(assets.dir() / "sounds");
        // 441 samples at 44100 Hz make a mono clip of 10 ms.
        ASSERT_TRUE(WriteWav16(assets.dir() / "sounds/cue.wav", 44100, 1, std::vector<float>(441, 0.1f)));
        world = testing_support::MakeWorld(assets.dir());
        SceneObject* obj = SceneObject::Create("Sounds");
        obj->AddComponent<AudioSource>();
        sounds = obj->AddComponent<GameSounds>();
        manager = obj->AddComponent<SoundsManager>();
        // Only these four cues get a clip. The others, such as the perfect cue, stay without one,
        // and EmptyClipIsSilentButStillPulses depends on that.
        for (SFXParams* sfx : {&sounds->gatherSFX, &sounds->failedSFX, &sounds->coinSFX, &sounds->clickSFX}) {
            sfx->audio.name = "cue";
            sfx->volume = 0.5f;
        }
        // Cues need this object to be heard or felt at all; WithoutPlayerDataNothingIsHeardOrFelt
        // destroys it to show so.
        data = SceneObject::Create("Data")->AddComponent<game::GameData>();
    }
    // Valid only while a world with the null backend is current, since the cast result is
    // dereferenced directly. The reference follows later plays, so take the size beforehand to
    // compare.
    const std::vector<NullAudioBackend::Play>& Plays() const {
        return dynamic_cast<NullAudioBackend*>(AudioBackend::Current())->Plays();
    }
    const std::vector<NullHapticBackend::Record>& Pulses() const {
        return dynamic_cast<NullHapticBackend*>(HapticBackend::Current())->Pulses();
    }
    testing_support::TempAssets assets;
    std::unique_ptr<World> world;
    GameSounds* sounds = nullptr;
    SoundsManager* manager = nullptr;
    game::GameData* data = nullptr;
};

TEST_F(SoundsManagerTest, SoundAndHapticSwitchesAreIndependent) {
    struct Case {
        bool sound, haptic;
    };
    // Expected totals over all cases so far; a true switch adds 1. After the four cases both stand
    // at 2.
    size_t plays = 0, pulses = 0;
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.sound) + std::to_string(c.haptic));
        data->SetSounds(c.sound);
        data->SetHaptic(c.haptic);
        manager->PlayFailedSFX();
        plays += c.sound;
        pulses += c.haptic;
        EXPECT_EQ(Plays().size(), plays);
        // Has to stop the test on a mismatch, because back() below must not run on an empty list.
        ASSERT_EQ(Pulses().size(), pulses);
        if (c.haptic) {
            EXPECT_EQ(Pulses().back().type, HapticType::HeavyImpact);
        }
    }
}

TEST_F(SoundsManagerTest, WithoutPlayerDataNothingIsHeardOrFelt) {
    // The gather, failed, coin and click cues have clips, so their silence comes from the missing
    // data. For the cues without a clip, the absent pulse is the telling part.
    world->DestroyImmediate(&data->gameObject());
    manager->PlayGatherSFX(Vector3(0.f), true);
    manager->PlayRushSFX(std::nullopt, true);
    manager->PlayCaptureSFX(std::nullopt, true);
    manager->PlayPerfectSFX();
    manager->PlayFailedSFX();
    manager->PlayPassedSFX();
    manager->PlayCoinSFX();
    manager->PlayClickSFX();
    EXPECT_TRUE(Plays().empty());
    EXPECT_TRUE(Pulses().empty());
}

TEST_F(SoundsManagerTest, ThrottledCuesBlockSoundAndPulseWithoutMovingTheirTime) {
    manager->coinDelay = 0.1f;
    manager->clickDelay = 0.1f;
    // Plain calls, not member pointers: GCC 12's undefined-behaviour checker misreads
    // calls through a member function pointer here.
    auto check = [this](const std::function<void()>& play) {
        const size_t plays = Plays().size(), pulses = Pulses().size();
        play();
        world->RunFrames(3);  // 0.05 s
        play();               // too soon
        EXPECT_EQ(Plays().size(), plays + 1);
        EXPECT_EQ(Pulses().size(), pulses + 1);
        // The refused call at 0.05 s must not restart the delay. If it did, this call would come
        // only 0.05 s after it and be refused too. It also shows that a gap equal to the delay is
        // enough.
        world->RunFrames(3);  // 0.1 s after the first
        play();
        EXPECT_EQ(Plays().size(), plays + 2);
        EXPECT_EQ(Pulses().size(), pulses + 2);
        EXPECT_EQ(Pulses().back().type, HapticType::LightImpact);
    };
    check([this] { manager->PlayCoinSFX(); });
    // Runs in the same frame as the last coin cue, so its first play passes only if clicks keep a
    // time of their own.
    check([this] { manager->PlayClickSFX(); });
}

TEST_F(SoundsManagerTest, EmptyClipIsSilentButStillPulses) {
    manager->PlayPerfectSFX();  // no clip set
    EXPECT_TRUE(Plays().empty());
    ASSERT_EQ(Pulses().size(), 1u);
    EXPECT_EQ(Pulses()[0].type, HapticType::HeavyImpact);
}

TEST_F(SoundsManagerTest, PositionalCueWithoutPlayerPlaysAtFullVolume) {
    // No player exists here to measure from, so even a cue 100 units away keeps the volume of 0.5
    // set in SetUp.
    manager->PlayGatherSFX(Vector3(100.f, 0.f, 0.f), false);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_FLOAT_EQ(Plays()[0].volume, 0.5f);
    EXPECT_TRUE(Pulses().empty());  // not asked for
    manager->PlayGatherSFX(std::nullopt, true);
    ASSERT_EQ(Pulses().size(), 1u);
    EXPECT_EQ(Pulses()[0].type, HapticType::LightImpact);
}

TEST_F(SoundsManagerTest, PositionalCueIsAttenuatedByItsDistanceToThePlayer) {
    auto* gm = SceneObject::Create("Manager")->AddComponent<game::GameManager>();
    auto* player = SceneObject::Create("Player")->AddComponent<game::PlayerManager>();
    player->SetPosition(Vector3(1.f, 2.f, 3.f));
    gm->Player = player;
    // The curve is read at distance / maxDistance and falls from 1 to 0.2. At 5 of 10 it gives 1 -
    // 0.8 * 0.5 = 0.6, so the volume is 0.5 * 0.6 = 0.3. Beyond the maximum it stays at 0.2, and a
    // maxDistance of 0 turns attenuation off.
    sounds->distanceCurve = AnimationCurve::Linear(0.f, 1.f, 1.f, 0.2f);
    struct Case {
        float maxDistance, distance, factor;
    };
    for (const Case c : {Case{10, 0, 1.f}, Case{10, 5, 0.6f}, Case{10, 10, 0.2f}, Case{10, 25, 0.2f},
                         Case{0, 7, 1.f}}) {
        sounds->maxDistance = c.maxDistance;
        // Offset along z from a player who is not at the origin, so a distance measured from the
        // origin would give wrong volumes.
        manager->PlayGatherSFX(Vector3(1.f, 2.f, 3.f + c.distance), false);
        EXPECT_NEAR(Plays().back().volume, 0.5f * c.factor, 1e-5) << c.maxDistance << " " << c.distance;
    }
    EXPECT_EQ(Plays().size(), 5u);
}

TEST_F(SoundsManagerTest, GroupSoundNeverRepeatsThePreviousPick) {
    // Carries the last pick from call to call. Groups of zero or one leave it empty, as there is
    // no other entry to switch to.
    std::optional<int> index;
    EXPECT_EQ(GameSounds::GetGroupSound({}, index), nullptr);
    const std::vector<SFXParams> one(1);
    EXPECT_EQ(GameSounds::GetGroupSound(one, index), &one[0]);
    EXPECT_FALSE(index);

    // A fixed seed makes the 60 picks repeatable, so the check that all four entries turn up
    // cannot fail by chance.
    Random::Seed(5);
    const std::vector<SFXParams> group(4);
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        const std::optional<int> previous = index;
        const SFXParams* pick = GameSounds::GetGroupSound(group, index);
        ASSERT_TRUE(index);
        EXPECT_EQ(pick, &group[*index]);
        // On the first pass previous is empty, which already differs from any set index.
        EXPECT_NE(index, previous);
        seen.insert(*index);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(SoundsManagerTest, LevelCleanStopsTheServicesOwnTweens) {
    bool fired = false;
    // The target makes this call one of the manager's own. The 20 frames below last a third of a
    // second, well past its 0.1 s delay, so it would have fired if the clean had left it.
    TweenManager::Current()->DelayedCall(0.1f, [&] { fired = true; }).SetTarget(&manager->gameObject());
    game::GameManager::GameCleaned.Invoke();
    world->RunFrames(20);
    EXPECT_FALSE(fired);
}

// The music and the ambience loop on their own sources while the sound switch is on, and
// stop the moment it goes off.
TEST_F(SoundsManagerTest, MusicAndAmbienceLoopWhileTheSoundIsOn) {
    for (const char* name : {"Music", "Ambience"}) {
        SceneObject* child = SceneObject::Create(name);
        child->SetParent(&sounds->gameObject(), false);
        child->AddComponent<AudioSource>()->clip.name = "cue";
    }
    // Called by hand because the children were attached after the component was added.
    sounds->Awake();  // takes its children, as when the data brings them
    auto* backend = dynamic_cast<NullAudioBackend*>(AudioBackend::Current());
    world->RunFrames(2);
    ASSERT_EQ(backend->Loops().size(), 2u);
    EXPECT_EQ(backend->Loops()[0].clip, "cue");
    EXPECT_TRUE(Plays().empty());  // loops, not one-shots
    data->SetSounds(false);
    world->RunFrame();
    EXPECT_TRUE(backend->Loops().empty());
    data->SetSounds(true);
    world->RunFrame();
    EXPECT_EQ(backend->Loops().size(), 2u);
    // A source that goes takes its loop with it.
    SceneObject::DestroyImmediate(&sounds->MusicSource()->gameObject());
    // No frame runs in between, so destroying the source must end its loop at once and leave the
    // other one playing.
    EXPECT_EQ(backend->Loops().size(), 1u);
}

} // namespace sounds_manager_test
