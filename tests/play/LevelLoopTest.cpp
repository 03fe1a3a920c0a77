#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayStage.h"
#include "TestWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/haptics/NullHapticBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/report/ProgressionReport.h"
#include "game/core/Fast.h"
#include "game/core/GameParameters.h"
#include "game/core/HoverParameters.h"
#include "toolkit/localization/LocalizationManager.h"

using namespace engine;

namespace level_loop_test {

// The real start scene, with every level scene emptied of islands, run headless from an
// empty store: levels without islands finish one after another, for ever, and past the
// last scene the levels replay the start scene's cycle.
TEST(LevelLoopTest, LevelsFinishInTurnAndTheSceneCycleWraps) {
    play_stage::AssetsCopy assets;
    for (int n = 1; n <= 24; ++n)
        assets.Write("scenes/Level_" + std::to_string(n) + ".json", {{"objects", {{{"name", "Level"}}}}});
    auto world = testing_support::MakeWorld(assets.dir());
    std::vector<std::string> scenes;
    world->sceneLoaded().Add(HandlerId{&scenes, {}},
                             [&](const Scene& s, LoadSceneMode) { scenes.push_back(s.name); });
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    world->RunFrames(6000);

    // The start scene's services survived every load and are reachable.
    using game::Fast;
    EXPECT_NE(Fast::master(), nullptr);
    EXPECT_NE(Fast::sounds(), nullptr);
    EXPECT_NE(Fast::gameMgr(), nullptr);
    EXPECT_NE(Fast::levelMgr(), nullptr);
    EXPECT_NE(Fast::data(), nullptr);
    EXPECT_NE(Fast::black(), nullptr);
    EXPECT_NE(Fast::slowMo(), nullptr);
    ASSERT_NE(Fast::gameParams(), nullptr);
    EXPECT_NE(Fast::gameParams()->Values(), nullptr);
    ASSERT_NE(Fast::gameParams()->Hover(), nullptr);
    EXPECT_GT(Fast::gameParams()->Hover()->threshold, 0.f);
    ASSERT_NE(Fast::localization(), nullptr);
    EXPECT_EQ(Fast::localization()->GetText("play"), "TAP TO PLAY");

    for (const auto& line : Log::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;

    // "Level Loaded" and "Level Finished" alternate, starting with a load.
    std::vector<std::string> lines;
    for (const auto& line : Log::Lines()) lines.push_back(line.text);
    ASSERT_GE(lines.size(), 52u);  // 26 whole levels in 100 seconds at least: past the last scene
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], i % 2 == 0 ? "Level Loaded" : "Level Finished") << i;
    const int finished = static_cast<int>(lines.size() / 2);

    // Levels 1 to 24 play their own scenes, then scenes 13 to 24 come round again.
    ASSERT_EQ(scenes.size(), (lines.size() + 1) / 2 + 1);
    EXPECT_EQ(scenes[0], "StartScene");
    for (size_t n = 1; n < scenes.size(); ++n)
        EXPECT_EQ(scenes[n], "Level_" + std::to_string(n <= 24 ? n : 13 + (n - 25) % 12)) << n;

    // One Start and one Complete per level, named by the level number.
    const auto& reports = ProgressionReport::Current()->Reports();
    ASSERT_EQ(reports.size(), lines.size());
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].status, i % 2 == 0 ? ProgressionStatus::Start : ProgressionStatus::Complete) << i;
        EXPECT_EQ(reports[i].text, "Level " + std::to_string(i / 2 + 1)) << i;
        EXPECT_EQ(reports[i].score, 0);
    }

    const PlayerPrefs& prefs = *PlayerPrefs::Current();
    EXPECT_EQ(prefs.GetInt("level"), finished + 1);
    EXPECT_EQ(prefs.GetInt("Version"), 2);

    // Every finish: the passed cue, the perfect cue and one heavy pulse.
    const auto& plays = dynamic_cast<NullAudioBackend*>(AudioBackend::Current())->Plays();
    ASSERT_EQ(plays.size(), 2u * finished);
    for (size_t i = 0; i < plays.size(); ++i) EXPECT_EQ(plays[i].clip, i % 2 == 0 ? "passed" : "perfect");
    const auto& pulses = dynamic_cast<NullHapticBackend*>(HapticBackend::Current())->Pulses();
    ASSERT_EQ(pulses.size(), static_cast<size_t>(finished));
    for (const auto& p : pulses) EXPECT_EQ(p.type, HapticType::HeavyImpact);
}

} // namespace level_loop_test
