#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

// Level progression reports (start, completion, failure). Each report is kept in memory
// and, for a report opened on a folder, appended as one JSON line to
// "<folder>/progression.jsonl":
//   {"status":"Start","text":"Level 1","score":0,"time":1700000000}
// with the time in Unix seconds. Reporting returns at once and never disturbs the game:
// an I/O failure is logged once and the report is still kept in memory. Main thread only.
class ProgressionReport {
public:
    struct Entry {
        ProgressionStatus status = ProgressionStatus::Start;
        std::string text;
        int score = 0;
        int64_t time = 0;  // Unix seconds
    };

    // Creation. Open never fails: at worst reports are kept in memory only.
    static std::unique_ptr<ProgressionReport> Open(const std::filesystem::path& dataDir);
    static std::unique_ptr<ProgressionReport> InMemory();
    ~ProgressionReport();
    ProgressionReport(const ProgressionReport&) = delete;
    ProgressionReport& operator=(const ProgressionReport&) = delete;

    // The active world's report sink; not owned, may be null. A sink that is destroyed
    // while current clears the pointer.
    static ProgressionReport* Current();
    static void SetCurrent(ProgressionReport* report);

    void Report(ProgressionStatus status, std::string_view text, int score);

    // The latest reports made through this sink, oldest first: at most kMaxKept (the
    // file has them all), so a game left running does not grow without end.
    static constexpr size_t kMaxKept = 1024;
    const std::vector<Entry>& Reports() const { return reports_; }
    // Empty for an in-memory sink.
    const std::filesystem::path& FilePath() const { return file_; }
    // "Start", "Complete", "Fail".
    static const char* StatusName(ProgressionStatus status);

private:
    std::vector<Entry> reports_;
    std::filesystem::path file_;  // empty: memory only
    bool errorLogged_ = false;

    explicit ProgressionReport(std::filesystem::path file);
    void Append(const Entry& entry);
    void ReportFailure(const std::string& what);
};

} // namespace engine
