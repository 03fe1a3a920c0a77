#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log. Lines go to standard output (warnings and errors to standard error)
// and are kept in memory so tests and tools can read what was said.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    static const std::vector<LogLine>& Lines();
    static void Clear();
    static bool Contains(std::string_view text);
    static int Count(std::string_view text);
    // Quiet: keep lines in memory but print nothing (unit tests).
    static void SetEcho(bool echo);
};

} // namespace engine
