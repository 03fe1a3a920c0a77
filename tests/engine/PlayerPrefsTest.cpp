#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    // Tests count log lines, so lines left by an earlier test would spoil the totals.
    void SetUp() override {
        file = dir / "prefs.json";
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }

    // The stream is a temporary that closes at the end of the statement, so a store opened on the
    // next line sees all the bytes. Binary mode keeps them exactly as given.
    static void WriteFile(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A missing file gives an empty string, the same as an empty file, so check existence
    // separately where that difference matters.
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts lines, not occurrences: a line holding the text twice still adds one.
    static int CountLines(LogLevel level, const std::string& part) {
        int n = 0;
        for (const auto& line : Log::Lines())
            if (line.level == level && line.text.find(part) != std::string::npos) ++n;
        return n;
    }

    // Must stay above dir, which is initialized from it; members are built in declaration order.
    testing_support::TempDir tmp{"skybeam-prefs"};
    const fs::path& dir = tmp.dir();
    fs::path file;
};

TEST_F(PlayerPrefsTest, ValuesRoundTripAndKindsAreSeparate) {
    auto prefs = PlayerPrefs::InMemory();
    EXPECT_FALSE(prefs->HasKey("level"));
    EXPECT_EQ(prefs->GetInt("level", 1), 1);
    EXPECT_EQ(prefs->GetString("nick", "Player"), "Player");

    prefs->SetInt("level", 7);
    // The lowest int is spelled this way because 2147483648 does not fit in an int before the
    // minus is applied.
    prefs->SetInt("neg", -2147483647 - 1);
    prefs->SetString("nick", "Ana");
    // An empty text is a stored value, not an absent one: HasKey is true and the default "x" is
    // not returned.
    prefs->SetString("empty", "");
    EXPECT_EQ(prefs->GetInt("level", 1), 7);
    EXPECT_EQ(prefs->GetInt("neg", 0), -2147483647 - 1);
    EXPECT_EQ(prefs->GetString("nick", "Player"), "Ana");
    EXPECT_TRUE(prefs->HasKey("empty"));
    EXPECT_EQ(prefs->GetString("empty", "x"), "");

    // A key holding the other kind reads as absent, and setting it changes its kind.
    EXPECT_EQ(prefs->GetString("level", "none"), "none");
    EXPECT_EQ(prefs->GetInt("nick", -1), -1);
    prefs->SetString("level", "nine");
    EXPECT_EQ(prefs->GetInt("level", -1), -1);
    EXPECT_EQ(prefs->GetString("level"), "nine");

    prefs->DeleteKey("level");
    // Deleting a key that was never set is allowed and leaves the others alone.
    prefs->DeleteKey("never-set");
    EXPECT_FALSE(prefs->HasKey("level"));
    EXPECT_TRUE(prefs->HasKey("nick"));
    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("nick"));
    EXPECT_EQ(prefs->GetInt("neg", 5), 5);
    EXPECT_TRUE(prefs->FilePath().empty());
}

TEST_F(PlayerPrefsTest, EveryChangeIsOnDiskAtOnce) {
    {
        auto prefs = PlayerPrefs::Open(dir);
        prefs->SetInt("level", 3);
        prefs->SetString("nick", "Bo");
        prefs->SetInt("coins", 10);
        prefs->DeleteKey("coins");
        // No Save() and no destruction yet: the file is already complete (read here
        // by a second store, which only reads while the first holds the folder).
        auto onDisk = PlayerPrefs::Open(dir);
        EXPECT_EQ(onDisk->GetInt("level", 1), 3);
        EXPECT_EQ(onDisk->GetString("nick"), "Bo");
        EXPECT_FALSE(onDisk->HasKey("coins"));
        EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
    }
    Log::Clear();
    auto reopened = PlayerPrefs::Open(dir);
    EXPECT_EQ(reopened->GetInt("level", 1), 3);
    reopened->DeleteAll();
    reopened.reset();
    EXPECT_FALSE(PlayerPrefs::Open(dir)->HasKey("level"));
    EXPECT_EQ(Log::Lines().size(), 0u);
}

TEST_F(PlayerPrefsTest, MissingFolderIsCreated) {
    fs::path nested = dir / "a" / "b";
    PlayerPrefs::Open(nested)->SetInt("level", 2);
    EXPECT_EQ(PlayerPrefs::Open(nested)->GetInt("level", 1), 2);
}

TEST_F(PlayerPrefsTest, UnreadableFileIsSetAsideAndDefaultsUsed) {
    // Two of the cases contain "level": 4, so getting the default 1 below shows that nothing is
    // salvaged from a file that fails as a whole.
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "\x01\x02 not json at all"},
        {"truncated", "{\n  \"level\": 4,\n  \"nick\": \"Ca"},
        {"empty", ""},
        {"array at top", "[1, 2, 3]"},
        {"number at top", "42"},
        // Too deep to write back as it was read: a kept odd value would overflow the stack.
        {"value nested too deep", "{\"level\": 4, \"odd\": " + std::string(5000, '[') + std::string(5000, ']') + "}"},
    };
    for (const auto& [label, content] : cases) {
        SCOPED_TRACE(label);
        // A fresh folder for each case makes the set-aside number start at 1 again.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::Clear();
        WriteFile(file, content);

        auto prefs = PlayerPrefs::Open(dir);
        EXPECT_FALSE(prefs->HasKey("level"));
        EXPECT_EQ(prefs->GetInt("level", 1), 1);
        EXPECT_FALSE(fs::exists(file));
        // Has to come before the content check: for the "empty" case ReadFile would return a
        // matching empty string even if the file were missing.
        ASSERT_TRUE(fs::exists(dir / "prefs.json.corrupt-1"));
        EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt-1"), content);
        EXPECT_EQ(CountLines(LogLevel::Warning, file.string()), 1);

        // The store keeps working and writes a fresh, readable file.
        prefs->SetInt("level", 2);
        EXPECT_EQ(PlayerPrefs::Open(dir)->GetInt("level", 1), 2);
    }
}

// A newer build may add a key of a kind this one does not use; the player's level and
// every other value must survive it, and so must the odd value itself.
TEST_F(PlayerPrefsTest, ValueOfUnknownKindIsKeptAndIgnoredNotAReasonToReset) {
    // The last two lie just outside int. Cut to 32 bits, 4294967296 would become 0 and -2147483649
    // would become 2147483647, so the -1 expected below also catches silent wrapping.
    const std::pair<const char*, std::string> cases[] = {
        {"fraction", "0.5"},
        {"flag", "true"},
        {"null", "null"},
        {"list", "[1,2,3]"},
        {"object", R"({"n":4})"},
        {"too large for int", "4294967296"},
        {"too small for int", "-2147483649"},
    };
    for (const auto& [label, odd] : cases) {
        SCOPED_TRACE(label);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::Clear();
        // The odd value is spliced in as raw JSON, without quotes, so the first case reads
        // "volume": 0.5 as a number and not as a text.
        WriteFile(file, R"({"Version": 2, "level": 57, "volume": )" + odd + R"(, "nick": "Ana"})");

        auto prefs = PlayerPrefs::Open(dir);
        EXPECT_EQ(prefs->GetInt("level", 1), 57);
        EXPECT_EQ(prefs->GetString("nick"), "Ana");
        // The key counts as present although both getters fall back to their defaults.
        EXPECT_TRUE(prefs->HasKey("volume"));
        EXPECT_EQ(prefs->GetInt("volume", -1), -1);
        EXPECT_EQ(prefs->GetString("volume", "none"), "none");
        EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt-1"));
        // One warning naming the file and the key.
        ASSERT_EQ(CountLines(LogLevel::Warning, file.string()), 1);
        EXPECT_EQ(CountLines(LogLevel::Warning, "\"volume\""), 1);

        // A rewrite carries the odd value over unchanged.
        prefs->SetInt("level", 58);
        // Parsed directly from the file, since the store's own getters do not expose the odd
        // value. Comparing parsed values ignores differences in spacing.
        auto doc = nlohmann::json::parse(ReadFile(file));
        EXPECT_EQ(doc["volume"], nlohmann::json::parse(odd));
        EXPECT_EQ(doc["level"], 58);
        // Setting the key gives it a kind the store uses.
        prefs->SetInt("volume", 3);
        EXPECT_EQ(PlayerPrefs::Open(dir)->GetInt("volume", 0), 3);
    }
}

TEST_F(PlayerPrefsTest, SetAsideNeverOverwritesEarlierOnes) {
    // With 1 and 3 taken, the next number is 4: one past the highest, not the free 2, so higher
    // numbers are always later ones here.
    WriteFile(dir / "prefs.json.corrupt-1", "first");
    WriteFile(dir / "prefs.json.corrupt-3", "third");
    WriteFile(file, "broken");
    // Opening alone moves the broken file; no write is needed.
    PlayerPrefs::Open(dir);
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt-1"), "first");
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt-3"), "third");
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt-4"), "broken");
    EXPECT_EQ(CountLines(LogLevel::Warning, "prefs.json.corrupt-4"), 1);
}

TEST_F(PlayerPrefsTest, SetAsideNumbersGoOnPastNineDigits) {
    // The highest number must be found by value. Compared as text, 1000000000 sorts before
    // 999999999, and the second broken file would aim at a name already taken.
    WriteFile(dir / "prefs.json.corrupt-999999999", "old");
    for (const char* broken : {"first", "second"}) {
        WriteFile(file, broken);
        PlayerPrefs::Open(dir);
    }
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt-999999999"), "old");
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt-1000000000"), "first");
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt-1000000001"), "second");

    // Even past the largest number the scan reads, nothing is written over.
    WriteFile(dir / "prefs.json.corrupt-9999999999999999999", "top");
    // The scan finds 9999999999999999999 both times and so proposes 10000000000000000000. The
    // second time that name is taken by "third", so "fourth" moves on to the next one.
    for (const char* broken : {"third", "fourth"}) {
        WriteFile(file, broken);
        PlayerPrefs::Open(dir);
    }
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt-9999999999999999999"), "top");
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt-10000000000000000000"), "third");
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt-10000000000000000001"), "fourth");
}

TEST_F(PlayerPrefsTest, DamagedFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    // Every name the store would try is taken (the 20-digit ones are beyond what the scan
    // reads, so it cannot skip past them).
    WriteFile(dir / "prefs.json.corrupt-9999999999999999999", "top");
    // Fills 10000000000000000000 to 10000000000000000099. The padding keeps each name at 20
    // digits: 7 becomes "07".
    for (int i = 0; i < 100; ++i)
        WriteFile(dir / ("prefs.json.corrupt-100000000000000000" + std::string(i < 10 ? "0" : "") + std::to_string(i)), "");
    WriteFile(file, "{\"level\": 12, broken");
    auto prefs = PlayerPrefs::Open(dir);
    prefs->SetInt("level", 1);
    // Save reports failure instead of replacing the damaged file, which is still the only copy of
    // the player's data.
    EXPECT_FALSE(prefs->Save());
    EXPECT_EQ(prefs->GetInt("level", 0), 1);  // still works in memory
    EXPECT_EQ(ReadFile(file), "{\"level\": 12, broken");
    EXPECT_EQ(CountLines(LogLevel::Warning, "left untouched"), 1);
}

TEST_F(PlayerPrefsTest, LeftoverTempFileDoesNotReplaceLastCompleteWrite) {
    PlayerPrefs::Open(dir)->SetInt("level", 5);
    // One leftover is complete JSON and one is cut short; neither may win over the 5 in the real
    // file, however valid it looks.
    const std::string leftovers[] = {R"({"level": 99})", R"({"level": 9)"};
    for (const auto& tmp : leftovers) {
        SCOPED_TRACE(tmp);
        WriteFile(dir / "prefs.json.tmp", tmp);
        auto prefs = PlayerPrefs::Open(dir);
        EXPECT_EQ(prefs->GetInt("level", 1), 5);
        EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
        EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt-1"));
    }
    // Also when the very first write never completed.
    fs::remove(file);
    WriteFile(dir / "prefs.json.tmp", R"({"level": 99})");
    EXPECT_FALSE(PlayerPrefs::Open(dir)->HasKey("level"));
}

TEST_F(PlayerPrefsTest, UnwritableFolderLogsOnceAndKeepsValuesInMemory) {
    // A regular file where the folder should be: nothing can be created below it, even
    // for a privileged user.
    WriteFile(dir / "blocker", "x");
    auto prefs = PlayerPrefs::Open(dir / "blocker" / "skybeam");
    prefs->SetInt("level", 3);
    prefs->SetString("nick", "Di");
    prefs->DeleteKey("nick");
    EXPECT_FALSE(prefs->Save());
    EXPECT_EQ(prefs->GetInt("level", 1), 3);
    int errors = 0;
    // Three changes and a Save all fail to reach the disk, yet together they log a single error.
    // Each comparison adds 0 or 1.
    for (const auto& line : Log::Lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

TEST_F(PlayerPrefsTest, TextThatIsNotUtf8IsStoredWithoutFailing) {
    {
        auto prefs = PlayerPrefs::Open(dir);
        // The bytes ff and fe never occur in valid UTF-8, and nlohmann's dump throws on such text
        // by default.
        prefs->SetString("nick", "bad\xff\xfe");
        prefs->SetInt("level", 8);
        EXPECT_TRUE(prefs->Save());
    }
    auto reopened = PlayerPrefs::Open(dir);
    EXPECT_EQ(reopened->GetInt("level", 1), 8);
    // rfind from position 0 is a starts-with test. Only the readable part is checked, leaving open
    // how the bad bytes come back.
    EXPECT_EQ(reopened->GetString("nick").rfind("bad", 0), 0u);
    EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt-1"));
}

TEST_F(PlayerPrefsTest, FileIsPlainJsonOfIntsAndTexts) {
    auto prefs = PlayerPrefs::Open(dir);
    prefs->SetInt("Version", 2);
    prefs->SetString("nick", "Eve \"the\" \\ one");
    auto doc = nlohmann::json::parse(ReadFile(file));
    // Compares the whole document, so an extra key would fail too. The outer parentheses keep the
    // commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(doc, (nlohmann::json{{"Version", 2}, {"nick", "Eve \"the\" \\ one"}}));
}

// Numbers that are plainly an integer read as one, whatever way they were written; a
// text of digits reads as its integer too (and as itself as a text).
TEST_F(PlayerPrefsTest, APlainIntegerReadsAsThatIntegerHoweverItIsWritten) {
    WriteFile(file, R"({"Version": 2.0, "level": 5e0, "coins": "12", "speed": -3.0, "color": 2.5, "big": 3e9})");
    auto prefs = PlayerPrefs::Open(dir);
    EXPECT_EQ(prefs->GetInt("Version"), 2);
    EXPECT_EQ(prefs->GetInt("level", 1), 5);
    EXPECT_EQ(prefs->GetInt("coins"), 12);
    EXPECT_EQ(prefs->GetString("coins"), "12");
    EXPECT_EQ(prefs->GetInt("speed"), -3);
    EXPECT_EQ(prefs->GetInt("color", -1), -1);  // a fraction, and beyond 32 bits: kept, unused
    EXPECT_EQ(prefs->GetInt("big", -1), -1);
    EXPECT_EQ(CountLines(LogLevel::Warning, "\"color\""), 1);
    EXPECT_EQ(CountLines(LogLevel::Warning, "\"level\""), 0);
    prefs->SetInt("level", 6);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["level"], 6);
}

// What a store rewrites: only a change of a value rewrites the file, and a value it
// keeps without using goes back byte for byte, however large.
TEST_F(PlayerPrefsTest, OnlyAChangeRewritesAndAKeptValueGoesBackAsItWasRead) {
    std::string big = "[";
    for (int i = 0; i < 200000; ++i) big += (i ? "," : "") + std::to_string(i);
    big += "]";
    const std::string odd = R"({ "x" :  [1,  "a\"]b",{}] })";
    WriteFile(file, R"({"level": 4, "big": )" + big + R"(, "odd": )" + odd + "}");
    auto prefs = PlayerPrefs::Open(dir);
    fs::remove(file);
    prefs->SetInt("level", 4);  // the value it holds: the file is not written
    EXPECT_FALSE(fs::exists(file));
    prefs->SetInt("level", 5);
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("\"big\": " + big + ","), std::string::npos);
    EXPECT_NE(text.find("\"odd\": " + odd), std::string::npos);
    EXPECT_LT(text.size(), big.size() + odd.size() + 64);
    EXPECT_EQ(nlohmann::json::parse(text)["level"], 5);
}

// Two instances of the game on one folder: the second reads, and never writes, so the
// stored level cannot go backwards however the two play on; once the first has gone,
// the folder is the next one's.
TEST_F(PlayerPrefsTest, ASecondStoreOnTheFolderReadsAndNeverWrites) {
    auto first = PlayerPrefs::Open(dir);
    first->SetInt("level", 11);
    auto second = PlayerPrefs::Open(dir);
    EXPECT_FALSE(second->Writes());
    EXPECT_EQ(second->GetInt("level", 1), 11);
    EXPECT_EQ(CountLines(LogLevel::Warning, "another instance of the game is using this folder"), 1);
    second->SetInt("level", 2);
    EXPECT_EQ(second->GetInt("level", 1), 2);  // its own play goes on in memory
    EXPECT_FALSE(second->Save());
    first->SetInt("level", 12);
    second->DeleteAll();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["level"], 12);
    first.reset();
    second.reset();
    auto next = PlayerPrefs::Open(dir);
    EXPECT_TRUE(next->Writes());
    EXPECT_EQ(next->GetInt("level", 1), 12);
}

// A copy kept before a change that drops the file's values: beside it, never over an
// earlier one, byte for byte; nothing to keep without a file.
TEST_F(PlayerPrefsTest, AKeptCopyStandsBesideTheFileAndNeverOverAnEarlierOne) {
    fs::path kept;
    EXPECT_TRUE(PlayerPrefs::InMemory()->KeepCopy(&kept));
    EXPECT_TRUE(kept.empty());
    {
        auto fresh = PlayerPrefs::Open(dir);
        EXPECT_TRUE(fresh->KeepCopy(&kept));  // no file yet
        EXPECT_TRUE(kept.empty());
    }
    WriteFile(dir / "prefs.json.old-1", "earlier");
    WriteFile(file, R"({"Version": 1, "level": 7})");
    auto prefs = PlayerPrefs::Open(dir);
    ASSERT_TRUE(prefs->KeepCopy(&kept));
    EXPECT_EQ(kept, dir / "prefs.json.old-2");
    EXPECT_EQ(ReadFile(kept), R"({"Version": 1, "level": 7})");
    EXPECT_EQ(ReadFile(dir / "prefs.json.old-1"), "earlier");
}

TEST_F(PlayerPrefsTest, CurrentIsClearedWhenItsStoreIsDestroyed) {
    auto prefs = PlayerPrefs::InMemory();
    PlayerPrefs::SetCurrent(prefs.get());
    EXPECT_EQ(PlayerPrefs::Current(), prefs.get());
    // SetCurrent was given a raw pointer, so without the clearing Current would return a dangling
    // one here.
    prefs.reset();
    EXPECT_EQ(PlayerPrefs::Current(), nullptr);
}

// Restores one environment variable when it goes out of scope.
class EnvVar {
public:
    // Copies the value, because a later setenv may invalidate the pointer that getenv returned.
    explicit EnvVar(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Null removes the variable, while "" sets it to an empty value; the test below needs both.
    void Set(const char* value) { value ? ::setenv(name_, value, 1) : ::unsetenv(name_); }

private:
    // Kept as a pointer, not a copy, so the name must outlive this object; string literals do.
    const char* name_;
    // Empty when the variable was not set at all, which the destructor restores by unsetting it.
    std::optional<std::string> old_;
};

TEST_F(PlayerPrefsTest, DefaultDataDirFollowsXdgThenHome) {
    // Both guards are built before any Set, so they capture the real values.
    EnvVar xdg("XDG_DATA_HOME"), home("HOME");
    home.Set("/home/tester");
    xdg.Set("/data/xdg");
    EXPECT_EQ(PlayerPrefs::DefaultDataDir(), fs::path("/data/xdg/skybeam"));
    // An empty value counts as unset, so the path falls back to HOME.
    xdg.Set("");
    EXPECT_EQ(PlayerPrefs::DefaultDataDir(), fs::path("/home/tester/.local/share/skybeam"));
    xdg.Set("relative/dir");  // not absolute: ignored, as XDG asks
    EXPECT_EQ(PlayerPrefs::DefaultDataDir(), fs::path("/home/tester/.local/share/skybeam"));
    xdg.Set(nullptr);
    EXPECT_EQ(PlayerPrefs::DefaultDataDir(), fs::path("/home/tester/.local/share/skybeam"));
}

} // namespace
