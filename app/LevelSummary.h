#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

// Watches the level loop and keeps one line per level that ended: its number, how it
// ended, and the seconds of game time from its load to its end. A level counts as
// ended once the next level starts loading, so its last word (a failure, then the
// finish that still runs) is the one reported.
class LevelSummary {
public:
    struct Entry {
        int level = 0;
        std::string result;  // "finished", "failed", "unplayable" or "stopped"
        float seconds = 0.f;
    };

    LevelSummary();
    ~LevelSummary();
    LevelSummary(const LevelSummary&) = delete;
    LevelSummary& operator=(const LevelSummary&) = delete;

    int EndedCount() const { return static_cast<int>(entries_.size()); }
    const std::vector<Entry>& entries() const { return entries_; }
    // Closes the level in play if it has ended (at the end of a run), or with
    // `inProgressToo` whatever it is (one still running as "stopped").
    void Flush(bool inProgressToo = false);
    static std::string Format(const Entry& e);

private:
    void OnLoaded();
    void OnFinished();
    void OnFailed();
    void OnUnplayable();
    void Close();

    struct Current {
        int level = 0;
        float start = 0.f;
        std::optional<std::string> result;
        float end = 0.f;
    };
    std::optional<Current> current_;
    std::vector<Entry> entries_;
};

} // namespace app
