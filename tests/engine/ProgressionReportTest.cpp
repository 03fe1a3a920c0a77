#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/report/ProgressionReport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::ProgressionReport;
using engine::ProgressionStatus;

namespace {

int64_t Now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

class ProgressionReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }

    static std::vector<std::string> Lines(const fs::path& path) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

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
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind(R"({"status":"Start","text":"Level 1","score":0,"time":)", 0), 0u) << lines[0];
    const std::tuple<const char*, const char*, int> expected[] = {
        {"Start", "Level 1", 0}, {"Complete", "Level 1", 0}, {"Fail", "Level \"2\"", 7}};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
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

TEST_F(ProgressionReportTest, ReportsAreKeptInMemoryInOrder) {
    auto report = ProgressionReport::InMemory();
    report->Report(ProgressionStatus::Start, "Level 3", 0);
    report->Report(ProgressionStatus::Fail, "Level 3", 0);
    ASSERT_EQ(report->Reports().size(), 2u);
    EXPECT_EQ(report->Reports()[0].status, ProgressionStatus::Start);
    EXPECT_EQ(report->Reports()[1].status, ProgressionStatus::Fail);
    EXPECT_EQ(report->Reports()[1].text, "Level 3");
    EXPECT_TRUE(report->FilePath().empty());
}

TEST_F(ProgressionReportTest, UnwritableFolderLogsOnceAndKeepsReporting) {
    fs::create_directories(dir);
    std::ofstream(dir / "blocker") << "x";
    auto report = ProgressionReport::Open(dir / "blocker" / "skybeam");
    for (int i = 0; i < 3; ++i) report->Report(ProgressionStatus::Start, "Level 1", 0);
    EXPECT_EQ(report->Reports().size(), 3u);
    int errors = 0;
    for (const auto& line : Log::Lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);

    // A folder that vanishes after opening fails at the append instead.
    Log::Clear();
    auto vanished = ProgressionReport::Open(dir / "gone");
    fs::remove_all(dir / "gone");
    vanished->Report(ProgressionStatus::Start, "Level 1", 0);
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
    report.reset();
    EXPECT_EQ(ProgressionReport::Current(), nullptr);
}

} // namespace
