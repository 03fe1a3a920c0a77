#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PlayStage.h"
#include "RunCommand.h"
#include "TempDir.h"
#include "app/LevelEndShot.h"
#include "app/LevelSummary.h"
#include "engine/render/UIImage.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/Fast.h"
#include "game/flow/GameBlack.h"

namespace fs = std::filesystem;

namespace chosen_level_test {

using testing_support::ReadFile;
std::string Read(const fs::path& p) { return ReadFile(p); }

// Runs the game as a tester does, with the player's save in `home` ($XDG_DATA_HOME);
// returns what it printed, and its exit status in `status`.
std::string RunGame(const std::string& arguments, const fs::path& home, int& status) {
    const testing_support::TempDir out("skybeam-out");
    status = testing_support::RunCommand("XDG_DATA_HOME=" + home.string() + " " + SKYBEAM_GAME + " " + arguments,
                                         out / "out.txt");
    return Read(out / "out.txt");
}

// Whether the run's summary says level `n` ended ("level 3: finished in 45.7 s").
bool Ended(const std::string& out, int n) {
    const std::string line = "\nlevel " + std::to_string(n) + ": ";
    return out.find(line + "finished in") != std::string::npos || out.find(line + "failed in") != std::string::npos;
}

// The state hash a recording or replaying run prints last; empty without one.
std::string StateHash(const std::string& out) {
    const size_t at = out.find("state hash: ");
    return at == std::string::npos ? std::string() : out.substr(at + 12, 16);
}

// A save of a player at level 5.
void WriteSave(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json") << "{\n  \"Version\": 2,\n  \"level\": 5\n}\n";
}

// --level plays that level from the start scene, and the player's save is neither read
// (it says 5) nor written (no new level, no progression lines); a level's scene name
// plays it the same way.
TEST(ChosenLevelTest, TheChosenLevelPlaysAndTheSaveIsLeftAlone) {
    const testing_support::TempDir home("skybeam-home");
    WriteSave(home / "skybeam");
    const std::string save = Read(home / "skybeam" / "prefs.json");
    int status = 0;
    std::string out = RunGame("--headless --autoplay --level 3 --levels 1", home.dir(), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(Ended(out, 3)) << out;
    out = RunGame("--headless --autoplay --scene Level_2 --levels 1", home.dir(), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(Ended(out, 2)) << out;
    EXPECT_EQ(Read(home / "skybeam" / "prefs.json"), save);
    EXPECT_FALSE(fs::exists(home / "skybeam" / "progression.jsonl"));
}

// A recording carries the level and seed it was made on: replayed over another save
// (and with another player's save in $XDG_DATA_HOME), it plays the same level to the
// same state and writes neither save.
TEST(ChosenLevelTest, AReplayOverAnotherSaveEndsInTheSameStateAndWritesNoSave) {
    const testing_support::TempDir home("skybeam-home");
    WriteSave(home / "skybeam");
    WriteSave(home / "other");
    const std::string save = Read(home / "skybeam" / "prefs.json");
    const std::string run = (home / "run.jsonl").string();
    int status = 0;
    const std::string recorded = RunGame("--headless --autoplay --level 2 --levels 1 --seed 4 --data-dir " +
                                             (home / "made").string() + " --record " + run,
                                         home.dir(), status);
    ASSERT_EQ(status, 0) << recorded;
    const std::string replayed =
        RunGame("--headless --replay " + run + " --data-dir " + (home / "other").string(), home.dir(), status);
    ASSERT_EQ(status, 0) << replayed;
    ASSERT_EQ(StateHash(recorded).size(), 16u) << recorded;
    EXPECT_EQ(StateHash(replayed), StateHash(recorded)) << replayed;
    EXPECT_NE(replayed.find("replaying StartScene from level 2, seed 4"), std::string::npos) << replayed;
    EXPECT_TRUE(Ended(replayed, 2)) << replayed;
    EXPECT_EQ(Read(home / "skybeam" / "prefs.json"), save);
    EXPECT_EQ(Read(home / "other" / "prefs.json"), save);
    EXPECT_FALSE(fs::exists(home / "other" / "progression.jsonl"));
}

// With --levels, --screenshot keeps the frame after the last level's result was decided:
// the fade to black has not begun to show.
TEST(ChosenLevelTest, TheLastLevelsPictureIsTakenBeforeTheFade) {
    auto world = play_stage::GameWorld(1);
    world->SetInputSource(std::make_unique<game::AutoPlayer>());
    app::LevelSummary summary;
    app::LevelEndShot shot([&] { return summary.EndedCount() == 0; });
    ASSERT_TRUE(world->LoadSceneNow("StartScene"));
    const bool due = play_stage::RunUntil(*world, [&] { return shot.Due(); }, 60 * 120);
    ASSERT_TRUE(due) << "level 1 never ended";
    EXPECT_TRUE(game::Fast::GameFinished() || game::Fast::GameFailed());
    const game::GameBlack* black = game::Fast::black();
    ASSERT_NE(black, nullptr);
    const auto* image = black->GetComponent<engine::UIImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_LT(image->color.a, 0.05f) << "the black is already over the level";
    EXPECT_TRUE(shot.Taken());
    EXPECT_FALSE(shot.Due()) << "once only";
    // The frame the run would have stopped on is black: that is what the picture avoids.
    app::LevelSummary* s = &summary;
    ASSERT_TRUE(play_stage::RunUntil(*world, [&] { return s->EndedCount() == 1; }, 60 * 10));
    EXPECT_GT(image->color.a, 0.95f);
    world->Shutdown();
}

} // namespace chosen_level_test
