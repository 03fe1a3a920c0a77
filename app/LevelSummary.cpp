/*
 * Turns each level the tracker closes into an entry and prints it at once as one line on standard
 * output.
 */
#include "LevelSummary.h"

#include <cstdio>

namespace app {

LevelSummary::LevelSummary() : tracker_([this](const LevelTracker::Level& l) { Ended(l); }) {}

void LevelSummary::Ended(const LevelTracker::Level& l) {
    // Indexed by the Result value, so the order must follow that enum; the tracker only reports
    // levels whose result is set.
    static constexpr const char* kResults[] = {"finished", "failed", "unplayable", "stopped"};
    entries_.push_back({l.level, kResults[static_cast<int>(*l.result)], l.Seconds()});
    std::printf("%s\n", Format(entries_.back()).c_str());
    std::fflush(stdout);
}

std::string LevelSummary::Format(const Entry& e) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "level %d: %s in %.1f s", e.level, e.result.c_str(), static_cast<double>(e.seconds));
    return buf;
}

} // namespace app
