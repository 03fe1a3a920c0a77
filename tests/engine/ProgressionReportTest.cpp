/*
 * Exercises the progression sink in its two forms, one that appends JSON lines to
 * progression.jsonl in a folder and one that keeps reports in memory only. Each test starts with
 * an emptied log and a temporary folder of its own, sends reports through the sink, then reads
 * back the file, the kept reports or the logged lines. The log is shared static state, so tests
 * that count its lines rely on SetUp clearing it. Several tests damage the file or folder on
 * purpose and expect a log entry, with later reports still accepted.
 */
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/report/ProgressionReport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::ProgressionReport;
using engine::ProgressionStatus;

namespace {

// Whole seconds since the epoch. The cast drops the fraction, so a report made within the same
// second as both samples still passes the inclusive bounds.
int64_t Now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

class ProgressionReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The echo switch outlives a single test, which is why TearDown turns it back on.
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }

    // Reads through a separate stream, so it sees only what the sink has already written out. A
    // last line without a newline is still returned, a closing newline adds no empty entry, and a
    // file that cannot be opened gives an empty vector.
    static std::vector<std::string> Lines(const fs::path& path) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    // Must stay declared before dir, whose initializer uses it; members are initialized in
    // declaration order.
    testing_support::TempDir tmp{"skybeam-report"};
    fs::path dir = tmp / "reports";  // made by the report itself
};

TEST_F(ProgressionReportTest, EachReportIsOneJsonLineAppendedToTheFile) {
    int64_t before = Now();
    {
        auto report = ProgressionReport::Open(dir);  // the folder does not exist yet
        report->Report(ProgressionStatus::Start, "Level 1", 0);
        report->Report(ProgressionStatus::Complete, "Level 1", 0);
        // On disk before the sink goes away.
        EXPECT_EQ(Lines(dir / "progression.jsonl").size(), 2u);
    }
    // A new run appends rather than truncates.
    ProgressionReport::Open(dir)->Report(ProgressionStatus::Fail, "Level \"2\"", 7);
    int64_t after = Now();

    auto lines = Lines(dir / "progression.jsonl");
    // An ASSERT, because the loop below indexes expected by line number and would run past its
    // three entries.
    ASSERT_EQ(lines.size(), 3u);
    // Compares raw text because a parsed object cannot show key order. With position 0, rfind can
    // match only at the very start of the line.
    EXPECT_EQ(lines[0].rfind(R"({"status":"Start","text":"Level 1","score":0,"time":)", 0), 0u) << lines[0];
    const std::tuple<const char*, const char*, int> expected[] = {
        {"Start", "Level 1", 0}, {"Complete", "Level 1", 0}, {"Fail", "Level \"2\"", 7}};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        // With exceptions turned off, bad JSON yields a discarded value, which then fails the
        // is_object check instead of throwing.
        auto doc = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_TRUE(doc.is_object());
        EXPECT_EQ(doc["status"], std::get<0>(expected[i]));
        EXPECT_EQ(doc["text"], std::get<1>(expected[i]));
        EXPECT_EQ(doc["score"], std::get<2>(expected[i]));
        ASSERT_TRUE(doc["time"].is_number_integer());
        EXPECT_GE(doc["time"].get<int64_t>(), before);
        EXPECT_LE(doc["time"].get<int64_t>(), after);
    }
    EXPECT_TRUE(Log::Lines().empty());
}

// A line cut short by an earlier run (the game died mid-write) stays as it was, and the
// next report is a line of its own rather than glued onto it.
TEST_F(ProgressionReportTest, ReportAfterACutShortLineStartsOnANewLine) {
    fs::create_directories(dir);
    const std::string whole = R"({"status":"Start","text":"Level 1","score":0,"time":1})";
    const std::string cut = R"({"status":"Complete","text":"Level 1","score":0,"time":17000)";
    // The temporary stream closes at the end of this statement, so the bytes are in place before
    // Open looks at the file. Binary mode keeps the newline at one byte, which the offset checked
    // below counts on.
    std::ofstream(dir / "progression.jsonl", std::ios::binary) << whole << "\n" << cut;
    auto report = ProgressionReport::Open(dir);
    report->Report(ProgressionStatus::Start, "Level 2", 0);
    report->Report(ProgressionStatus::Fail, "Level 2", 0);
    auto lines = Lines(dir / "progression.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], cut);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["text"], "Level 2");
    EXPECT_EQ(nlohmann::json::parse(lines[3])["status"], "Fail");
    // One warning naming the file and where the cut line ends.
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].text.find("progression.jsonl"), std::string::npos);
    EXPECT_NE(Log::Lines()[0].text.find("byte " + std::to_string(whole.size() + 1 + cut.size())), std::string::npos)
        << Log::Lines()[0].text;
}

// A write cut short in this run (here: the file size limit, as a full disk would) is
// taken back, so the file still holds whole lines only, and later reports carry on.
TEST_F(ProgressionReportTest, ShortWriteLeavesNoPartialLine) {
    auto report = ProgressionReport::Open(dir);
    report->Report(ProgressionStatus::Start, "Level 1", 0);
    const auto size = fs::file_size(dir / "progression.jsonl");

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write come back short
    // or fail, so this has to happen before the limit drops.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    // Copying keeps the hard limit unchanged. Only the soft limit is lowered, so it can be raised
    // again without privileges.
    rlimit tight = old;
    tight.rlim_cur = size + 10;  // room for part of the next line only
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    report->Report(ProgressionStatus::Complete, "Level 1", 0);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(fs::file_size(dir / "progression.jsonl"), size);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
    // Ten bytes fitted before the limit, so the reported offset is where the partial line ended,
    // not where it began.
    EXPECT_NE(Log::Lines()[0].text.find("progression.jsonl at byte " + std::to_string(size + 10)), std::string::npos)
        << Log::Lines()[0].text;

    report->Report(ProgressionStatus::Start, "Level 2", 0);
    auto lines = Lines(dir / "progression.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << line;
    EXPECT_EQ(nlohmann::json::parse(lines[1])["text"], "Level 2");
    EXPECT_EQ(report->Reports().size(), 3u);  // nothing lost in memory
}

TEST_F(ProgressionReportTest, ReportsAreKeptInMemoryInOrder) {
    auto report = ProgressionReport::InMemory();
    report->Report(ProgressionStatus::Start, "Level 3", 0);
    report->Report(ProgressionStatus::Fail, "Level 3", 0);
    ASSERT_EQ(report->Reports().size(), 2u);
    EXPECT_EQ(report->Reports()[0].status, ProgressionStatus::Start);
    EXPECT_EQ(report->Reports()[1].status, ProgressionStatus::Fail);
    EXPECT_EQ(report->Reports()[1].text, "Level 3");
    EXPECT_TRUE(report->FilePath().empty());

    // Only the latest are kept in memory, without a gap.
    const size_t total = 2 * ProgressionReport::kMaxKept + 3;
    // Starts at 2 because two reports are already in, so i is also the number of reports made
    // before this one and total counts them all.
    for (size_t i = 2; i < total; ++i) report->Report(ProgressionStatus::Start, "Level " + std::to_string(i), 0);
    const auto& kept = report->Reports();
    ASSERT_LE(kept.size(), ProgressionReport::kMaxKept);
    EXPECT_EQ(kept.back().text, "Level " + std::to_string(total - 1));
    // The newest is number total - 1, so n entries without a gap must begin at total - n. This
    // holds for whatever number the sink keeps within its limit.
    EXPECT_EQ(kept.front().text, "Level " + std::to_string(total - kept.size()));
}

TEST_F(ProgressionReportTest, UnwritableFolderLogsOnceAndKeepsReporting) {
    fs::create_directories(dir);
    // A regular file stands where a parent folder is needed, so the folder below it cannot be
    // created.
    std::ofstream(dir / "blocker") << "x";
    auto report = ProgressionReport::Open(dir / "blocker" / "skybeam");
    for (int i = 0; i < 3; ++i) report->Report(ProgressionStatus::Start, "Level 1", 0);
    EXPECT_EQ(report->Reports().size(), 3u);
    int errors = 0;
    // Adds 1 for a line at Error level and 0 otherwise, so lines of other levels do not affect the
    // count.
    for (const auto& line : Log::Lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);

    // A folder that vanishes after opening fails at the append instead.
    Log::Clear();
    auto vanished = ProgressionReport::Open(dir / "gone");
    fs::remove_all(dir / "gone");
    vanished->Report(ProgressionStatus::Start, "Level 1", 0);
    // The second failed append must not add a second log line.
    vanished->Report(ProgressionStatus::Complete, "Level 1", 0);
    EXPECT_EQ(vanished->Reports().size(), 2u);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
    EXPECT_NE(Log::Lines()[0].text.find("progression.jsonl"), std::string::npos);
}

TEST_F(ProgressionReportTest, CurrentIsClearedWhenItsSinkIsDestroyed) {
    auto report = ProgressionReport::InMemory();
    ProgressionReport::SetCurrent(report.get());
    EXPECT_EQ(ProgressionReport::Current(), report.get());
    // SetCurrent was given a bare pointer, so destroying the sink has to clear it or Current would
    // return a dangling one.
    report.reset();
    EXPECT_EQ(ProgressionReport::Current(), nullptr);
}

} // namespace
