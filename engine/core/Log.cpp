/*
 * Keeps log lines in one process-wide list and, while echo is on, also prints them. The list is
 * bounded, so searches and counts cover only the lines still kept.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
std::vector<LogLine> g_lines;
bool g_echo = true;
constexpr size_t kMaxKept = 100000;

void Write(LogLevel level, std::string_view text) {
    // At 100000 lines the oldest 50000 are dropped, which invalidates references into Lines().
    if (g_lines.size() >= kMaxKept) g_lines.erase(g_lines.begin(), g_lines.begin() + kMaxKept / 2);
    g_lines.push_back({level, std::string(text)});
    if (!g_echo) return;
    FILE* out = level == LogLevel::Info ? stdout : stderr;
    const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    // The explicit length is needed because a string_view need not end in a zero byte.
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    std::fflush(out);
}
} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
const std::vector<LogLine>& Log::Lines() { return g_lines; }
void Log::Clear() { g_lines.clear(); }
void Log::SetEcho(bool echo) { g_echo = echo; }

// Matches whole lines, not parts: "disk" does not find "disk full".
bool Log::Contains(std::string_view text) { return Count(text) > 0; }

int Log::Count(std::string_view text) {
    int n = 0;
    for (const auto& l : g_lines)
        if (l.text == text) ++n;
    return n;
}

} // namespace engine
