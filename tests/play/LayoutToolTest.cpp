#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AssetsCopy.h"
#include "RunCommand.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace layout_tool_test {

using testing_support::ReadFile;
std::string Read(const fs::path& p) { return ReadFile(p); }

// Runs skybeam-layout as a designer would; returns its exit status.
int RunTool(const std::string& arguments, const fs::path& log) {
    return testing_support::RunCommand(std::string(SKYBEAM_LAYOUT_TOOL) + " " + arguments, log);
}

// A request with a part left empty is a mistake: the tool must not stand in its default
// layout and must leave the designer's file exactly as it was.
TEST(LayoutToolTest, EmptyArgumentsAreRefusedAndTheFileIsLeftAlone) {
    const testing_support::TempDir tmp("skybeam-layout");
    const fs::path& dir = tmp.dir();
    const fs::path scene = dir / "Level_3.json";
    fs::copy_file(fs::path(SKYBEAM_ASSETS_DIR) / "scenes" / "Level_3.json", scene);
    const std::string before = Read(scene);
    const auto written = fs::last_write_time(scene);

    const std::pair<std::string, std::string> cases[] = {
        {"--run '' ''", "--run needs an object path and Component.Operation"},
        {"--run /Level ''", "--run needs an object path and Component.Operation"},
        {"--run '' EditorLayout.FillLevelStructure", "--run needs an object path and Component.Operation"},
        {"--assets-dir ''", "--assets-dir needs a folder"},
        {"--assets x", "unknown option --assets (the game's name for it: --assets-dir)"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(RunTool(scene.string() + " " + arguments, dir / "out.txt"), 2);
        EXPECT_NE(Read(dir / "out.txt").find(message), std::string::npos) << Read(dir / "out.txt");
        EXPECT_EQ(Read(scene), before);
        EXPECT_EQ(fs::last_write_time(scene), written);
    }
    EXPECT_EQ(RunTool("'' " + scene.string(), dir / "out.txt"), 2);
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of `before` that `after` lacks and those it adds, in order (a longest common
// subsequence: what a diff shows).
std::pair<std::vector<std::string>, std::vector<std::string>> Diff(const std::string& before, const std::string& after) {
    const auto a = LinesOf(before), b = LinesOf(after);
    std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::vector<std::string> removed, added;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) ++i, ++j;
        else if (j < b.size() && (i == a.size() || lcs[i][j + 1] >= lcs[i + 1][j])) added.push_back(b[j++]);
        else removed.push_back(a[i++]);
    }
    return {removed, added};
}

// What a designer reads in --help works on a shipped level as it stands: the example
// moves one crate, and the file changes in that crate's line alone. A run-time
// operation of the game is refused and leaves the file alone.
TEST(LayoutToolTest, TheHelpExampleMovesOneObjectInOneLine) {
    const testing_support::TempDir tmp("skybeam-layout");
    ASSERT_EQ(RunTool("--help", tmp / "help.txt"), 0);
    const std::string help = Read(tmp / "help.txt");
    const size_t at = help.find("  skybeam-layout Level_");
    ASSERT_NE(at, std::string::npos) << help;
    const std::string example = help.substr(at + 17, help.find('\n', at) - at - 17);
    EXPECT_NE(help.find("MoveBounds: "), std::string::npos) << "the designer operations are listed";
    EXPECT_EQ(help.find("ActivateIsland"), std::string::npos) << "the game's own are not";

    const testing_support::AssetsCopy assets;
    const fs::path scene = assets / "scenes/Level_1.json";
    const std::string before = Read(scene);
    ASSERT_EQ(RunTool(example + " --assets-dir " + assets.dir().string(), tmp / "out.txt"), 0) << Read(tmp / "out.txt");
    const auto [removed, added] = Diff(before, Read(scene));
    ASSERT_EQ(removed.size(), 1u);
    ASSERT_EQ(added.size(), 1u);
    // The crate is centred on the path: its x goes to 0, the rest of its line stays.
    const std::string key = "\"Crate_3\",\"position\":[";
    const size_t was = removed[0].find(key), now = added[0].find(key);
    ASSERT_NE(was, std::string::npos) << removed[0];
    ASSERT_NE(now, std::string::npos) << added[0];
    const size_t comma = removed[0].find(',', was + key.size());
    EXPECT_NE(removed[0].substr(was + key.size(), comma - was - key.size()), "0") << removed[0];
    EXPECT_EQ(added[0], removed[0].substr(0, was + key.size()) + "0" + removed[0].substr(comma)) << added[0];

    const std::string moved = Read(scene);
    EXPECT_EQ(RunTool("Level_1 --run /Level/Ground/Islands/Island_1 IslandManager.ActivateIsland --assets-dir " +
                          assets.dir().string(),
                      tmp / "out.txt"),
              1);
    EXPECT_NE(Read(tmp / "out.txt").find("the game's own operation, not a designer's"), std::string::npos)
        << Read(tmp / "out.txt");
    EXPECT_EQ(Read(scene), moved);
}

// Sorting a stray piece of scenery into its group moves its lines and changes no other.
TEST(LayoutToolTest, SortingMovesOnlyTheObjectsLines) {
    const testing_support::TempDir tmp("skybeam-layout");
    const testing_support::AssetsCopy assets;
    const fs::path scene = assets / "scenes/Level_2.json";
    std::string text = Read(scene);
    const std::string hud = "    {\"template\":\"Hud\",\"name\":\"Hud\"},\n";
    const std::string hut =
        "    {\"name\":\"Hut\",\"layer\":\"Building\",\"position\":[5,0,5],\"components\":[{\"type\":\"MeshRenderer\"}]},\n";
    const size_t at = text.find(hud);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + hud.size(), hut);
    std::ofstream(scene, std::ios::binary) << text;

    ASSERT_EQ(RunTool("Level_2 --assets-dir " + assets.dir().string(), tmp / "out.txt"), 0) << Read(tmp / "out.txt");
    EXPECT_NE(Read(tmp / "out.txt").find("Hut -> Level/Buildings"), std::string::npos) << Read(tmp / "out.txt");
    const auto [removed, added] = Diff(text, Read(scene));
    EXPECT_EQ(removed, std::vector<std::string>{hut.substr(0, hut.size() - 1)});
    std::string joined;
    for (const auto& l : added) joined += l + "\n";
    EXPECT_LE(added.size(), 8u) << joined;
    EXPECT_NE(joined.find("\"name\": \"Hut\""), std::string::npos) << joined;
    for (const auto& l : added) EXPECT_EQ(l.find("Hud"), std::string::npos) << l;
}

} // namespace layout_tool_test
