/*
 * Checks that WriteFileAtomically replaces a file in full or leaves the old one, keeps its mode,
 * follows links and leaves no temporary files behind. The tests prepare files in a temporary
 * folder, call the function and read back contents, modes and names. A replacement for fsync lets
 * a test make the flush fail through a flag shared with the fixture, which resets it.
 */
#include "engine/data/JsonFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Set by a test to make the next flushes to disk fail, as a failing disk would.
bool g_failFsync = false;
} // namespace

// Stands in for the C library's fsync in this test program (the engine is linked in
// statically, so its calls land here); forwards to the system call unless told to fail.
extern "C" int fsync(int fd) {
    if (g_failFsync) {
        // The caller sees only -1 and has to find the reason in errno, as with the real call.
        errno = EIO;
        return -1;
    }
    // The raw system call is needed here: calling fsync by name would come back to this function
    // without end.
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

class WriteFileAtomicallyTest : public ::testing::Test {
protected:
    // Runs even when a failed ASSERT has left the test early, so the flag cannot leak into the
    // next test.
    void TearDown() override { g_failFsync = false; }
    static std::string Read(const fs::path& p) {
        // Binary mode keeps the bytes unchanged. A missing file gives an empty string, just as an
        // empty one does.
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // before the next step.
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    static fs::perms Mode(const fs::path& p) { return fs::status(p).permissions(); }
    // Everything in the folder, so a leftover temporary file shows.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // The iterator promises no order, and the tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay before dir, which refers into it: members are initialised in the order of
    // declaration.
    testing_support::TempDir tmp{"skybeam-atomic"};
    const fs::path& dir = tmp.dir();
};

TEST_F(WriteFileAtomicallyTest, ReplacesTheContentsAndKeepsTheMode) {
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomically(dir / "new.json", "one", &error)) << error;
    EXPECT_EQ(Read(dir / "new.json"), "one");
    EXPECT_EQ(Mode(dir / "new.json"), fs::perms(0644));

    Write(dir / "private.json", "old");
    // A mode other than the 0644 of a new file shows whether the old one is carried over.
    fs::permissions(dir / "private.json", fs::perms(0600));
    ASSERT_TRUE(engine::WriteFileAtomically(dir / "private.json", "two", &error)) << error;
    EXPECT_EQ(Read(dir / "private.json"), "two");
    EXPECT_EQ(Mode(dir / "private.json"), fs::perms(0600));
    EXPECT_EQ(Names(), (std::vector<std::string>{"new.json", "private.json"}));
}

TEST_F(WriteFileAtomicallyTest, WritesThroughASymbolicLink) {
    fs::create_directories(dir / "real");
    Write(dir / "real" / "Level_3.json", "old");
    fs::permissions(dir / "real" / "Level_3.json", fs::perms(0640));
    // A relative target counts from the folder of the link, not from the working directory of the
    // test.
    const std::pair<const char*, fs::path> links[] = {
        {"relative", fs::path("real") / "Level_3.json"},
        {"absolute", dir / "real" / "Level_3.json"},
    };
    for (const auto& [label, target] : links) {
        SCOPED_TRACE(label);
        const fs::path link = dir / (std::string(label) + ".json");
        fs::create_symlink(target, link);
        std::string error;
        ASSERT_TRUE(engine::WriteFileAtomically(link, label, &error)) << error;
        // Renaming a new file onto the link's own path would put a plain file in its place; the
        // link must stay and its target change.
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), target);
        EXPECT_EQ(Read(dir / "real" / "Level_3.json"), label);
        EXPECT_EQ(Mode(dir / "real" / "Level_3.json"), fs::perms(0640));
    }
    // A chain of links ends at the same file.
    fs::create_symlink("relative.json", dir / "chain.json");
    // The path leads through relative.json to the real file. The error argument may be null.
    ASSERT_TRUE(engine::WriteFileAtomically(dir / "chain.json", "chained", nullptr));
    EXPECT_TRUE(fs::is_symlink(dir / "chain.json"));
    EXPECT_EQ(Read(dir / "real" / "Level_3.json"), "chained");
    EXPECT_EQ(fs::directory_iterator(dir / "real")->path().filename(), "Level_3.json");  // no leftovers
}

TEST_F(WriteFileAtomicallyTest, FailedFlushIsReportedAndTheOldFileStays) {
    Write(dir / "scene.json", "old");
    g_failFsync = true;
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomically(dir / "scene.json", "new", &error));
    g_failFsync = false;
    EXPECT_EQ(Read(dir / "scene.json"), "old");
    EXPECT_NE(error.find((dir / "scene.json").string()), std::string::npos) << error;
    EXPECT_NE(error.find("cannot flush to disk"), std::string::npos) << error;
    EXPECT_EQ(Names(), (std::vector<std::string>{"scene.json"}));
}

TEST_F(WriteFileAtomicallyTest, FolderThatCannotHoldTheFileIsReported) {
    // A plain file stands where a folder is needed, so nothing can be created below it.
    Write(dir / "blocker", "x");
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomically(dir / "blocker" / "scene.json", "new", &error));
    EXPECT_NE(error.find("scene.json"), std::string::npos) << error;
}

} // namespace
