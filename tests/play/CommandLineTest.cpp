/*
 * Feeds argument lists to app::CommandLine::Parse and checks either the options it yields or the
 * exact error text it sets. Parse is handed the arguments without a program name and gives back
 * something that tests false on a mistake. The fixture supplies a temporary folder, because the
 * output paths are checked against the disk while parsing. Two tests are tables of cases, so a new
 * rule for the options usually means a new row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace command_line_test {

// GoogleTest builds a new fixture for each test, so a file made in one test isn't there in the
// next. The order of the members matters: dir refers to the path held by tmp, so tmp has to be
// declared, and thereby constructed, first.
class CommandLineTest : public ::testing::Test {
protected:
    testing_support::TempDir tmp{"skybeam-cli"};
    const fs::path& dir = tmp.dir();
};

TEST_F(CommandLineTest, GoodArgumentsAreTaken) {
    std::string error;
    // The recording and the picture go into the fixture's folder, which exists; a missing parent
    // folder would be refused, as the next test shows.
    const std::vector<std::string> args = {"--headless", "--autoplay", "--levels",   "8", "--seed", "5", "--data-dir",
                                           "/tmp/d",     "--record",   (dir / "run.jsonl").string(), "--screenshot",
                                           (dir / "last.png").string()};
    auto cl = app::CommandLine::Parse(args, &error);
    // Fatal, because the lines below dereference the result.
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless && cl->autoplay);
    EXPECT_EQ(cl->levels, 8);
    EXPECT_EQ(cl->seed, 5u);
    EXPECT_EQ(cl->dataDir, "/tmp/d");
    EXPECT_EQ(cl->record, (dir / "run.jsonl").string());
}

// Every mistake is reported before the run starts, never silently replaced by a default
// nor found only when a long run is over.
TEST_F(CommandLineTest, MistakesAreReportedAtTheStart) {
    // Makes run.jsonl an ordinary file, so that a path below it has a parent that exists but isn't
    // a folder. The expected message is the same as for a parent that is missing altogether.
    std::ofstream(dir / "run.jsonl") << "x";
    const std::string inFile = (dir / "run.jsonl" / "deeper.jsonl").string();
    const std::string noFolder = (dir / "missing" / "run.jsonl").string();
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--assets-dir", ""}, "--assets-dir needs a value"},
        {{"--record", ""}, "--record needs a value"},
        {{"--screenshot", ""}, "--screenshot needs a value"},
        {{"--replay", ""}, "--replay needs a value"},
        {{"--scene", ""}, "--scene needs a value"},
        {{"--record"}, "--record needs a value"},
        {{"--replay", "old.jsonl", "--record", (dir / "new.jsonl").string()}, "--record and --replay cannot be used together"},
        {{"--record", noFolder}, "--record " + noFolder + ": the folder " + (dir / "missing").string() + " does not exist"},
        {{"--record", inFile}, "--record " + inFile + ": the folder " + (dir / "run.jsonl").string() + " does not exist"},
        {{"--screenshot", dir.string()}, "--screenshot " + dir.string() + ": is a folder, not a file"},
        {{"--levels", "0"}, "--levels needs a positive number"},
        {{"--level", "0"}, "--level needs a level number from 1"},
        {{"--level", "three"}, "--level needs a level number from 1"},
        {{"--scene", "Level_3", "--level", "4"}, "--scene Level_3 and --level 4 disagree"},
        {{"--replay", "old.jsonl", "--seed", "2"}, "--seed cannot be used with --replay: a replay plays as it was recorded"},
        {{"--replay", "old.jsonl", "--level", "2"}, "--level cannot be used with --replay: a replay plays as it was recorded"},
        {{"--replay", "old.jsonl", "--autoplay"}, "--autoplay cannot be used with --replay: a replay plays as it was recorded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        std::string error;
        EXPECT_FALSE(app::CommandLine::Parse(c.args, &error));
        // The whole message is compared, so each row has to hold one mistake and its full wording,
        // paths included. Any change of wording in the parser must be made here too.
        EXPECT_EQ(error, c.error);
    }
}

// A level is reached from the start scene, as a player reaches it: naming its scene is
// the same as naming its number; other scenes start as named.
TEST_F(CommandLineTest, ALevelIsPlayedByNumberOrByItsSceneName) {
    // An empty level means that the scene is started directly. Level_3 gives level 3 from
    // StartScene, whereas Level_x has no number and is kept as a scene name without an error.
    // Giving both options is accepted when they agree.
    const struct {
        std::vector<std::string> args;
        std::optional<int> level;
        std::string scene;
    } cases[] = {
        {{"--level", "3"}, 3, "StartScene"},
        {{"--scene", "Level_3"}, 3, "StartScene"},
        {{"--scene", "Level_3", "--level", "3"}, 3, "StartScene"},
        {{"--scene", "RenderDemo"}, std::nullopt, "RenderDemo"},
        {{"--scene", "Level_x"}, std::nullopt, "Level_x"},
        {{}, std::nullopt, "StartScene"},
    };
    // The last row passes no arguments at all and so pins the defaults: StartScene, with no level
    // chosen.
    for (const auto& c : cases) {
        std::string error;
        const auto cl = app::CommandLine::Parse(c.args, &error);
        ASSERT_TRUE(cl) << error;
        EXPECT_EQ(cl->level, c.level);
        EXPECT_EQ(cl->scene, c.scene);
    }
    // --help names every option the parser takes.
    for (const char* option : {"--level", "--help", "--components-reference", "--advise", "--replay"})
        EXPECT_NE(std::string(app::CommandLine::Usage()).find(option), std::string::npos) << option;
}

} // namespace command_line_test
