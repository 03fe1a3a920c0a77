// The game program run as a player's machine or a test rig runs it: how a run ends and
// what it leaves written. A signal ends it as the window's quit does; an output it
// cannot write, or a level it cannot play, is an error and a non-zero exit.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlayStage.h"
#include "TempDir.h"
#include "engine/input/InputRecording.h"

extern char** environ;

namespace game_run_test {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<nlohmann::json> Lines(const fs::path& p) {
    std::vector<nlohmann::json> out;
    std::istringstream in(Read(p));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

// A run of the game program in the background, its output in `log`.
class GameProcess {
public:
    GameProcess(std::vector<std::string> args, const fs::path& log) {
        args.insert(args.begin(), SKYBEAM_GAME);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&io, 1, 2);
        started_ = posix_spawn(&pid_, argv[0], &io, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&io);
    }
    ~GameProcess() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            Wait();
        }
    }
    bool started() const { return started_; }
    void Signal(int sig) { kill(pid_, sig); }
    // The exit status, or -1 when it did not exit by itself.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    bool started_ = false;
    bool waited_ = false;
};

int RunToEnd(const std::vector<std::string>& args, const fs::path& log) {
    GameProcess run(args, log);
    return run.started() ? run.Wait() : -1;
}

class GameRunTest : public ::testing::Test {
protected:
    testing_support::TempDir tmp{"skybeam-run"};
    fs::path Path(const std::string& name) const { return tmp.dir() / name; }
};

// SIGINT and SIGTERM in the middle of a level: a clean exit, the recording written and
// replayable, and the stats line of the level in play written as stopped.
TEST_F(GameRunTest, ASignalEndsTheRunWithItsRecordingAndStatsWritten) {
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig == SIGINT ? "SIGINT" : "SIGTERM");
        const fs::path stats = Path("stats-" + std::to_string(sig) + ".jsonl");
        const fs::path record = Path("record-" + std::to_string(sig) + ".json");
        GameProcess run({"--headless", "--autoplay", "--levels", "20", "--data-dir", Path("data").string(), "--stats", stats.string(),
                 "--record", record.string()},
                Path("log.txt"));
        ASSERT_TRUE(run.started());
        // Once the first level has ended, well inside the second.
        for (int i = 0; i < 1200 && Lines(stats).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(Lines(stats).size(), 1u) << Read(Path("log.txt"));
        run.Signal(sig);
        EXPECT_EQ(run.Wait(), 0) << Read(Path("log.txt"));
        const auto lines = Lines(stats);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1]["result"], "Stopped");
        std::string error;
        const auto recording = engine::InputRecording::Load(record, &error);
        ASSERT_TRUE(recording) << error;
        EXPECT_GT(recording->frames.size(), 60u);
    }
}

// A run stopped by --frames writes the level in play; one stopped by --levels only the
// levels that ended.
TEST_F(GameRunTest, FramesWriteTheLevelInPlayAndLevelsOnlyTheEndedOnes) {
    struct Case {
        std::vector<std::string> stop;
        const char* result;
    };
    for (const Case& c : {Case{{"--frames", "300"}, "Stopped"}, Case{{"--levels", "1"}, "Complete"}}) {
        SCOPED_TRACE(c.result);
        const fs::path data = Path(std::string("data-") + c.result), stats = Path(std::string("stats-") + c.result);
        std::vector<std::string> args = {"--headless", "--autoplay", "--data-dir", data.string(), "--stats", stats.string()};
        args.insert(args.end(), c.stop.begin(), c.stop.end());
        ASSERT_EQ(RunToEnd(args, Path("log.txt")), 0) << Read(Path("log.txt"));
        const auto lines = Lines(stats);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["result"], c.result);
        EXPECT_EQ(lines[0]["level"], 1);
    }
}

// Outputs that cannot be written: a full device (it stays a device), and a place that
// cannot take a file.
TEST_F(GameRunTest, AnOutputThatCannotBeWrittenIsAnErrorAndANonZeroExit) {
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const std::vector<Case> cases = {
        {{"--levels", "1", "--stats", "/dev/full"}, "cannot write stats to /dev/full: No space left on device"},
        {{"--frames", "30", "--record", "/dev/full"}, "/dev/full: write failed at byte 0: No space left on device"},
        {{"--frames", "30", "--record", Path("no-such-folder/record.json").string()}, "no-such-folder does not exist"},
        {{"--frames", "3", "--screenshot", "/dev/full"}, "cannot write the screenshot: /dev/full: write failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        std::vector<std::string> args = {"--headless", "--autoplay", "--data-dir", Path("data").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_NE(RunToEnd(args, Path("log.txt")), 0);
        EXPECT_NE(Read(Path("log.txt")).find(c.said), std::string::npos) << Read(Path("log.txt"));
        EXPECT_FALSE(fs::is_regular_file("/dev/full"));
    }
}

// Headless, a level that cannot be played ends the run: non-zero, the level's stats line
// says so, and the stored level has not moved.
TEST_F(GameRunTest, ALevelThatCannotBePlayedEndsAHeadlessRunWithoutMovingTheStoredLevel) {
    play_stage::AssetsCopy copy;
    std::string level3 = Read(copy / "scenes/Level_3.json");
    std::ofstream(copy / "scenes/Level_3.json", std::ios::trunc) << level3.substr(0, 2000);
    fs::create_directories(Path("data"));
    std::ofstream(Path("data/prefs.json")) << R"({"Version": 2, "level": 3})";
    EXPECT_NE(RunToEnd({"--headless", "--autoplay", "--levels", "2", "--assets-dir", copy.dir().string(), "--data-dir",
                        Path("data").string(), "--stats", Path("stats.jsonl").string()},
                       Path("log.txt")),
              0);
    const std::string log = Read(Path("log.txt"));
    EXPECT_NE(log.find("Level Cannot Be Played: level 3 (Level_3): "), std::string::npos) << log;
    EXPECT_NE(log.find("level 3 cannot be played"), std::string::npos) << log;
    const auto lines = Lines(Path("stats.jsonl"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["result"], "Unplayable");
    EXPECT_EQ(nlohmann::json::parse(Read(Path("data/prefs.json")))["level"], 3);
}

} // namespace game_run_test
