/*
 * Steps the level loop of GameManager frame by frame: the start scene loads level 1, a level with
 * no island left finishes after a delay, the screen fades and the next scene loads. The fixture
 * writes the static events and the scene loads into vectors, in the order they come. The tests run
 * frames until a state or a number of loads is reached, then compare these records with the
 * reports, sounds, haptic pulses and stored level. Start() has to run before mgr is used, because
 * that pointer is taken from the running start scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Time.h"
#include "engine/haptics/NullHapticBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/report/ProgressionReport.h"
#include "engine/tween/TweenManager.h"
#include "game/core/Fast.h"
#include "game/flow/GameBlack.h"
#include "game/services/GameData.h"
#include "game/flow/GameManager.h"
#include "game/islands/IslandManager.h"

using namespace engine;
using game::GameManager;
using game::GameState;

namespace game_manager_test {

// The persistent services of a start scene, with a two-scene cycle and a fade of
// 0.3 s delay + 0.7 s (1 s, 60 frames, in all).
const char* kStartScene = R"({"objects": [
    {"name": "GameMaster", "components": [{"type": "GameMaster"}]},
    {"name": "Sounds", "components": [
        {"type": "AudioSource"},
        {"type": "GameSounds", "passedSFX": {"audio": "passed", "volume": 1},
         "perfectSFX": {"audio": "perfect", "volume": 1}, "failedSFX": {"audio": "failed", "volume": 1}},
        {"type": "SoundsManager"}]},
    {"name": "SceneSingletons", "components": [
        {"type": "SceneSingletons"}, {"type": "GameManager"}, {"type": "GameInteractions"},
        {"type": "LevelManager", "cycle": {"start": 1, "end": 2}}, {"type": "GameData"}, {"type": "SlowMotion"}],
     "children": [{"name": "Black", "components": [
        {"type": "UIImage", "color": [0, 0, 0, 1]},
        {"type": "GameBlack", "showDelay": 0.3, "showTime": 0.7, "hideTime": 0.5}]}]}
]})";

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(assets.dir() / "sounds");
        // 441 samples at 44100 a second make clips of 0.01 s, enough for a play to be recorded by
        // name.
        for (const char* clip : {"passed", "perfect", "failed"})
            ASSERT_TRUE(WriteWav16(assets.dir() / "sounds" / (std::string(clip) + ".wav"), 44100, 1,
                                   std::vector<float>(441, 0.1f)));
        assets.Write("scenes/StartScene.json", kStartScene);
        assets.Write("scenes/Level_1.json", R"({"objects": [{"name": "One"}]})");
        assets.Write("scenes/Level_2.json", R"({"objects": [{"name": "Two"}]})");
        world = testing_support::MakeWorld(assets.dir());
        // The handlers are added before any scene is loaded, so the events of the very first load
        // are recorded too.
        Record(GameManager::SceneEnded, "SceneEnded");
        Record(GameManager::SceneLoaded, "SceneLoaded");
        Record(GameManager::GameCleaned, "GameCleaned");
        Record(GameManager::LevelLoaded, "LevelLoaded");
        Record(GameManager::LevelFailed, "LevelFailed");
        Record(GameManager::LevelFinished, "LevelFinished");
        GameManager::GameUpdated.Add(HandlerId{this, {}}, [this] { ++updates; });
        world->sceneLoaded().Add(HandlerId{this, {}},
                                 [this](const Scene& s, LoadSceneMode) { loads.push_back(s.name); });
    }

    // Loads the start scene and runs its first frame, which loads level 1.
    void Start() {
        ASSERT_TRUE(world->LoadSceneNow("StartScene"));
        world->RunFrame();
        mgr = GameManager::Instance;
        ASSERT_NE(mgr, nullptr);
        ASSERT_EQ(world->activeScene().name, "Level_1");
    }

    // LevelLoaded is tagged with the state seen inside the handler, because the manager is already
    // playing by the time a test can look.
    void Record(const WorldEvent<>& e, std::string name) {
        e.Add(HandlerId{this, {}}, [this, name] {
            const GameManager* m = GameManager::Instance;
            events.push_back(name == "LevelLoaded" && m && m->IsInactive() ? name + ":Inactive" : name);
        });
    }

    // Frames run until `done` holds (at most `limit`).
    int RunUntil(const std::function<bool()>& done, int limit = 600) {
        // done is asked only after a frame has run, so the result is the number of frames used,
        // from 1 up. Running out of frames gives -1, which is far from the frame counts the tests
        // expect.
        for (int i = 1; i <= limit; ++i) {
            world->RunFrame();
            if (done()) return i;
        }
        return -1;
    }
    int RunUntilFinished() { return RunUntil([this] { return mgr->IsFinished(); }); }
    // The count covers the start as well: StartScene and Level_1 are the first two loads, so
    // waiting for 3 means waiting for the next level.
    int RunUntilLoaded(size_t count) { return RunUntil([this, count] { return loads.size() >= count; }); }

    // The fallback makes a store without the key read as level 1.
    int StoredLevel() const { return PlayerPrefs::Current()->GetInt("level", 1); }
    std::vector<std::string> Reports() const {
        std::vector<std::string> out;
        for (const auto& r : ProgressionReport::Current()->Reports())
            out.push_back(std::string(ProgressionReport::StatusName(r.status)) + " " + r.text);
        return out;
    }
    // Needs a world that runs on the null backends; with another backend the cast gives null and
    // there is nothing to dereference.
    NullAudioBackend& Audio() const { return *dynamic_cast<NullAudioBackend*>(AudioBackend::Current()); }
    NullHapticBackend& Haptic() const { return *dynamic_cast<NullHapticBackend*>(HapticBackend::Current()); }

    testing_support::TempAssets assets;
    std::unique_ptr<World> world;
    GameManager* mgr = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> loads;
    int updates = 0;
};

TEST_F(GameManagerTest, LoopStartsTheFirstLevelFinishesItAndLoadsTheNext) {
    Start();
    // The start scene's own notification was ignored; the first level ends no scene.
    EXPECT_EQ(loads, (std::vector<std::string>{"StartScene", "Level_1"}));
    EXPECT_EQ(events, (std::vector<std::string>{"SceneLoaded", "GameCleaned", "LevelLoaded:Inactive"}));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Start Level 1"}));
    EXPECT_EQ(Log::Count("Level Loaded"), 1);
    EXPECT_TRUE(mgr->IsPlaying());
    EXPECT_EQ(mgr->IslandNumber, 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);  // the clean reset the master's 0.85

    // Counted from here, since the frames run by Start() may have raised GameUpdated already. From
    // now on it has to come exactly once a frame.
    const int updatesBefore = updates;
    const int framesToFinish = RunUntilFinished();
    EXPECT_NEAR(framesToFinish, 120, 1);  // 2 real seconds with no islands
    EXPECT_EQ(updates - updatesBefore, framesToFinish);
    EXPECT_EQ(Log::Count("Level Finished"), 1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Start Level 1", "Complete Level 1"}));
    // The two level numbers part here: the store moves on to 2 at the finish, while Fast::Level()
    // follows only once Level_2 is loaded.
    EXPECT_EQ(StoredLevel(), 2);
    EXPECT_EQ(game::Fast::Level(), 1);  // still the level just played, during the fade
    ASSERT_EQ(Audio().Plays().size(), 2u);
    EXPECT_EQ(Audio().Plays()[0].clip, "passed");
    EXPECT_EQ(Audio().Plays()[1].clip, "perfect");
    ASSERT_EQ(Haptic().Pulses().size(), 1u);
    EXPECT_EQ(Haptic().Pulses()[0].type, HapticType::HeavyImpact);
    // Orders the pulse after both sounds. The comparison has a meaning only if the two backends
    // draw their sequence numbers from one common count.
    EXPECT_GT(Haptic().Pulses()[0].sequence, Audio().Plays()[1].sequence);

    // Cleared so that the list below holds the change of level alone. SceneEnded comes first this
    // time, because now there is a level to leave.
    events.clear();
    EXPECT_NEAR(RunUntilLoaded(3), 60, 1);  // the fade to black
    EXPECT_EQ(loads.back(), "Level_2");
    EXPECT_EQ(events, (std::vector<std::string>{"SceneEnded", "SceneLoaded", "GameCleaned", "LevelLoaded:Inactive"}));
    EXPECT_EQ(Reports().back(), "Start Level 2");
    EXPECT_EQ(game::Fast::Level(), 2);
}

TEST_F(GameManagerTest, FinishingTheLargestLevelNumberPlaysItAgain) {
    // Has to be stored before Start(), because the GameMaster in the start scene clears a store
    // whose version is missing or at most 1, and the level would go with it.
    PlayerPrefs::Current()->SetInt("Version", 2);  // a store of this version is kept
    PlayerPrefs::Current()->SetInt("level", 2147483647);
    Start();
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Start Level 2147483647"}));
    ASSERT_GT(RunUntilFinished(), 0);
    EXPECT_EQ(StoredLevel(), 2147483647);
    // The level cannot go up any more, but the loop must not stop: a third scene still loads and
    // reports the same number.
    ASSERT_GT(RunUntilLoaded(3), 0);
    EXPECT_EQ(Reports().back(), "Start Level 2147483647");
}

TEST_F(GameManagerTest, FinishDelayCountsRealSecondsWhateverTheTimeScale) {
    for (float scale : {0.25f, 1.f, 3.f}) {
        SCOPED_TRACE(scale);
        world.reset();  // a fresh world per case
        loads.clear();
        // gtest calls SetUp once for a test, so each case builds its world by hand here, after the
        // old one is gone.
        SetUp();
        Start();
        // Set after Start(), because the clean during the level load puts the scale back to 1. A
        // delay in game time would take 480 frames at 0.25 and 40 at 3, not 120.
        Time::SetTimeScale(scale);
        EXPECT_NEAR(RunUntilFinished(), 120, 1);
    }
}

TEST_F(GameManagerTest, FailureDuringTheFinishDelayIsOverruledByTheFinish) {
    Start();
    // 90 of the delay's 120 frames pass, so 30 are left when the failure comes, and the finish is
    // expected after just those.
    world->RunFrames(90);
    mgr->LevelWasFailed();
    EXPECT_TRUE(mgr->IsFailed());
    EXPECT_EQ(Log::Count("Level Failed"), 1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Start Level 1", "Fail Level 1"}));
    EXPECT_EQ(StoredLevel(), 1);
    ASSERT_EQ(Audio().Plays().size(), 1u);
    EXPECT_EQ(Audio().Plays()[0].clip, "failed");
    EXPECT_EQ(Haptic().Pulses().size(), 1u);
    EXPECT_EQ(events.back(), "LevelFailed");

    // The delay still expires and finishes the level, which restarts the fade.
    EXPECT_NEAR(RunUntilFinished(), 30, 1);
    EXPECT_EQ(Reports().back(), "Complete Level 1");
    EXPECT_EQ(StoredLevel(), 2);
    // The fade begun by the failure had 30 frames to go at the finish. A wait of 60 shows that it
    // was started again from the beginning.
    EXPECT_NEAR(RunUntilLoaded(3), 60, 1);
    EXPECT_EQ(loads, (std::vector<std::string>{"StartScene", "Level_1", "Level_2"}));
    world->RunFrames(120);
    EXPECT_EQ(loads.size(), 3u);  // the replaced fade never reported
}

TEST_F(GameManagerTest, FailureAfterTheFinishRestartsTheFadeAndTheNextLevelStillLoads) {
    Start();
    RunUntilFinished();
    // 18 frames are the 0.3 s show delay of the fade. 42 frames of it remain, yet the load comes a
    // full 60 after the failure.
    world->RunFrames(18);
    mgr->LevelWasFailed();
    EXPECT_TRUE(mgr->IsFailed());
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Start Level 1", "Complete Level 1", "Fail Level 1"}));
    EXPECT_NEAR(RunUntilLoaded(3), 60, 1);  // a full fade from the failure
    EXPECT_EQ(loads.back(), "Level_2");
}

TEST_F(GameManagerTest, RepeatedEndsAreIgnored) {
    Start();
    // With no islands, the start of the level has already scheduled one finish. This second one
    // falls due at about the same time, and only one of them may count.
    mgr->StartNextIsland();  // a second scheduled finish
    world->RunFrames(90);
    mgr->LevelWasFailed();
    mgr->LevelWasFailed();
    EXPECT_EQ(Log::Count("Level Failed"), 1);
    RunUntilFinished();
    // Long enough for the second finish to show, but shorter than the 60-frame fade, so level 1
    // has not been replaced yet.
    world->RunFrames(30);
    EXPECT_EQ(Log::Count("Level Finished"), 1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Start Level 1", "Fail Level 1", "Complete Level 1"}));
    EXPECT_EQ(StoredLevel(), 2);
}

TEST_F(GameManagerTest, StartSceneNotificationStartsNothing) {
    Start();
    events.clear();
    // The handler is called directly while a level is running, so a reaction to the start scene
    // would show as an event, a second report or a change of state.
    mgr->OnSceneLoaded(Scene{"StartScene", 42}, LoadSceneMode::Single);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(mgr->IsPlaying());
}

TEST_F(GameManagerTest, IslandsAreNumberedInTurnAndTheLevelFinishesAfterTheLast) {
    // Stands in for the islands group: two island slots per level.
    GameManager::LevelLoaded.Add(HandlerId{&loads, {}}, [] { GameManager::Instance->Islands.resize(2); });
    Start();
    // The slots are added in LevelLoaded, after the clean has emptied the list and before the
    // first island is picked. That is why the number is 1 here and not 0. The slots are null and
    // still count.
    EXPECT_EQ(mgr->IslandNumber, 1);
    // 150 frames are more than the 120 of the finish delay, so a finish scheduled too early would
    // have ended the level by now.
    world->RunFrames(150);
    EXPECT_TRUE(mgr->IsPlaying());
    mgr->StartNextIsland();
    EXPECT_EQ(mgr->IslandNumber, 2);
    EXPECT_EQ(mgr->IslandIndex(), 1);
    world->RunFrames(150);
    EXPECT_TRUE(mgr->IsPlaying());
    mgr->StartNextIsland();
    // There is no third island, so the number stays at 2 and the call starts the finish delay
    // instead.
    EXPECT_EQ(mgr->IslandNumber, 2);
    EXPECT_NEAR(RunUntilFinished(), 120, 1);
}

TEST_F(GameManagerTest, NextIslandIsActivatedByNameAfterTheCallReturns) {
    Start();
    auto* island = SceneObject::Create("Island_1")->AddComponent<game::IslandManager>();
    // Start() found no islands, so the list and the number are set by hand to make the next call
    // pick this island as the first.
    mgr->Islands = {island};
    mgr->IslandNumber = 0;
    mgr->StartNextIsland();
    EXPECT_EQ(mgr->CurrentIsland(), island);
    // No frame has run since the call, so the activation is still waiting. It is looked up by this
    // string, which must stay the same as the name StartNextIsland schedules.
    EXPECT_TRUE(island->IsInvoking("ActivateIsland"));
}

TEST_F(GameManagerTest, IslandNumberPastTheListStillFinishes) {
    // The handler gets an owner other than this, which already stands for the recording handler on
    // the same event.
    GameManager::LevelLoaded.Add(HandlerId{&loads, {}}, [] { GameManager::Instance->Islands.resize(2); });
    Start();
    mgr->Islands.pop_back();  // an island destroyed mid-level leaves the list
    // Island number 2 means index 1, which lies past the single slot left, so CurrentIsland() has
    // to answer null and not read beyond the list.
    mgr->IslandNumber = 2;
    EXPECT_EQ(mgr->CurrentIsland(), nullptr);
    mgr->StartNextIsland();
    EXPECT_EQ(mgr->IslandNumber, 2);
    EXPECT_NEAR(RunUntilFinished(), 120, 1);
}

TEST_F(GameManagerTest, CleanResetsEverythingBeforeRaisingGameCleaned) {
    Start();
    bool fired = false;
    TweenManager::Current()->DelayedCall(0.5f, [&] { fired = true; });
    mgr->Islands.resize(3);
    mgr->Hovers.resize(2);
    mgr->IslandNumber = 2;
    std::vector<std::string> seen;
    // The handler runs inside Clean(), so it sees the state at the moment of the event. "000I"
    // means no islands, no hovers, island number 0 and the inactive state.
    GameManager::GameCleaned.Add(HandlerId{&seen, {}}, [&] {
        seen.push_back(std::to_string(mgr->Islands.size()) + std::to_string(mgr->Hovers.size()) +
                       std::to_string(mgr->IslandNumber) + (mgr->IsInactive() ? "I" : "-"));
    });
    mgr->Clean();
    EXPECT_EQ(seen, (std::vector<std::string>{"000I"}));
    // 200 frames go past both the 30 of the delayed call and the 120 of the finish delay, so
    // neither can merely be late.
    world->RunFrames(200);
    EXPECT_FALSE(fired);
    EXPECT_EQ(Log::Count("Level Finished"), 0);  // the pending finish went too
}

} // namespace game_manager_test
