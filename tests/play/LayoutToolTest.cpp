#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace layout_tool_test {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs skybeam-layout as a designer would; returns its exit status.
int RunTool(const std::string& arguments, const fs::path& log) {
    const std::string command = std::string(SKYBEAM_LAYOUT_TOOL) + " " + arguments + " >" + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
        {"--assets ''", "--assets needs a folder"},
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

} // namespace layout_tool_test
