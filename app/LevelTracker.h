#pragma once
#include <functional>
#include <optional>

#include "engine/core/Event.h"

namespace app {

// The level in play as the level loop tells it: its number, when it was loaded, and how
// and when it ended. A level counts as ended once the next level starts loading (or at
// Flush), so its last word (a failure, then the finish that still runs) is the one
// kept. LevelSummary and PlayStats keep their lines by it.
class LevelTracker {
public:
    enum class Result { Finished, Failed, Unplayable, Stopped };
    struct Level {
        int level = 0;
        float start = 0.f;
        std::optional<Result> result;
        float end = 0.f;
        float Seconds() const { return end - start; }
    };

    // `ended` hears each level that ended as it is closed; `loaded` each level as it
    // loads, once the one before it is closed.
    explicit LevelTracker(std::function<void(const Level&)> ended, std::function<void()> loaded = {});
    LevelTracker(const LevelTracker&) = delete;
    LevelTracker& operator=(const LevelTracker&) = delete;

    // The level from its load until it is closed.
    const std::optional<Level>& current() const { return current_; }
    // Closes the level in play if it has ended, or with `inProgressToo` whatever it is
    // (one still running as Stopped).
    void Flush(bool inProgressToo = false);

private:
    void Loaded();
    void Finished() { End(Result::Finished); }
    void Failed() { End(Result::Failed); }
    void Unplayable() { End(Result::Unplayable); }
    void End(Result result);
    void Close();

    std::function<void(const Level&)> ended_;
    std::function<void()> loaded_;
    std::optional<Level> current_;
    engine::Subscription levelLoaded_, levelFinished_, levelFailed_, levelUnplayable_;
};

} // namespace app
