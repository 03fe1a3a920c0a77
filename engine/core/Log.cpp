/*
 * Appends each message to the active world's list and, unless echo is off, prints it at once. The
 * queries read that same list, so they see only what trimming and Clear have left.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/WorldLocal.h"

namespace engine {

namespace {
// What the active world has said (each world keeps its own lines).
struct LogState {
    std::vector<LogLine> lines;
    bool echo = true;
};
LogState& Kept() { return Local<LogState>(); }
constexpr size_t kMaxKept = 100000;

void Write(LogLevel level, std::string_view text) {
    std::vector<LogLine>& lines = Kept().lines;
    // At 100000 lines the oldest 50000 go in one erase, so shifting the remaining lines is paid
    // for once per 50000 messages, not on each one.
    if (lines.size() >= kMaxKept) lines.erase(lines.begin(), lines.begin() + kMaxKept / 2);
    lines.push_back({level, std::string(text)});
    if (!Kept().echo) return;
    FILE* out = level == LogLevel::Info ? stdout : stderr;
    const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    // A string_view need not end in a null, so its length is passed as the precision.
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    std::fflush(out);
}
} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
const std::vector<LogLine>& Log::Lines() { return Kept().lines; }
void Log::Clear() { Kept().lines.clear(); }
void Log::SetEcho(bool echo) { Kept().echo = echo; }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

int Log::Count(std::string_view text) {
    int n = 0;
    for (const auto& l : Kept().lines)
        if (l.text == text) ++n;
    return n;
}

} // namespace engine
