#include "engine/report/ProgressionReport.h"

#include "engine/core/Log.h"
#include "engine/core/WorldLocal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

namespace engine {

namespace fs = std::filesystem;

namespace {
// The active world's report.
WorldPointer<ProgressionReport> currentReport;
} // namespace

ProgressionReport::ProgressionReport(fs::path file) : file_(std::move(file)) {}

ProgressionReport::~ProgressionReport() {
    if (currentReport == this) currentReport = nullptr;
}

std::unique_ptr<ProgressionReport> ProgressionReport::Open(const fs::path& dataDir) {
    std::unique_ptr<ProgressionReport> report(new ProgressionReport(dataDir / "progression.jsonl"));
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) report->ReportFailure("cannot create the folder " + dataDir.string() + ": " + ec.message());
    return report;
}

std::unique_ptr<ProgressionReport> ProgressionReport::InMemory() {
    return std::unique_ptr<ProgressionReport>(new ProgressionReport(fs::path{}));
}

ProgressionReport* ProgressionReport::Current() { return currentReport; }
void ProgressionReport::SetCurrent(ProgressionReport* report) { currentReport = report; }

const char* ProgressionReport::StatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
    }
    return "Unknown";
}

void ProgressionReport::Report(ProgressionStatus status, std::string_view text, int score) {
    using namespace std::chrono;
    Entry entry{status, std::string(text), score,
                duration_cast<seconds>(system_clock::now().time_since_epoch()).count()};
    // When full, the older half goes.
    if (reports_.size() >= kMaxKept) reports_.erase(reports_.begin(), reports_.begin() + kMaxKept / 2);
    reports_.push_back(entry);
    if (!file_.empty()) Append(reports_.back());
}

void ProgressionReport::Append(const Entry& entry) {
    nlohmann::ordered_json line;
    line["status"] = StatusName(entry.status);
    line["text"] = entry.text;
    line["score"] = entry.score;
    line["time"] = entry.time;
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    // One write per line on an append-mode descriptor, so a line is never split by
    // another writer; closing right away leaves nothing buffered if the game dies.
    int fd = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        ReportFailure("cannot open " + file_.string() + ": " + std::strerror(errno));
        return;
    }
    // A line cut short earlier (a full disk, a crash mid-write) must not swallow this
    // one: it is left as it is, and this report starts on a line of its own.
    struct stat st {};
    const off_t start = ::fstat(fd, &st) == 0 ? st.st_size : 0;
    char last = '\n';
    if (start > 0 && ::pread(fd, &last, 1, start - 1) == 1 && last != '\n') {
        Log::Warning("progression report " + file_.string() + ": the line ending at byte " + std::to_string(start) +
                     " was cut short; starting the next report on a new line");
        text.insert(0, 1, '\n');
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string err = n < 0 ? std::strerror(errno) : "nothing was written";
            ReportFailure("cannot append to " + file_.string() + " at byte " + std::to_string(start + done) + ": " + err);
            // Take back the part that did get out, so the file holds whole lines only.
            if (done > 0 && ::ftruncate(fd, start) != 0) {
                // Left for the next report to step over (see above).
            }
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

void ProgressionReport::ReportFailure(const std::string& what) {
    if (errorLogged_) return;
    errorLogged_ = true;
    Log::Error("progression report: " + what + "; keeping reports in memory only");
}

} // namespace engine
