#pragma once
#include <string>
#include <vector>

#include "LevelTracker.h"

namespace app {

// Watches the level loop and keeps one line per level that ended (LevelTracker): its
// number, how it ended, and the seconds of game time from its load to its end.
class LevelSummary {
public:
    struct Entry {
        int level = 0;
        std::string result;  // "finished", "failed", "unplayable" or "stopped"
        float seconds = 0.f;
    };

    LevelSummary();

    int EndedCount() const { return static_cast<int>(entries_.size()); }
    const std::vector<Entry>& entries() const { return entries_; }
    // Closes the level in play if it has ended (at the end of a run), or with
    // `inProgressToo` whatever it is (one still running as "stopped").
    void Flush(bool inProgressToo = false) { tracker_.Flush(inProgressToo); }
    static std::string Format(const Entry& e);

private:
    void Ended(const LevelTracker::Level& level);

    std::vector<Entry> entries_;
    LevelTracker tracker_;
};

} // namespace app
