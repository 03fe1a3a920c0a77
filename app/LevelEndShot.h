#pragma once
#include <functional>

#include "engine/core/Event.h"

namespace app {

// With --levels and --screenshot the run stops when its last level has ended, that is
// when the next one starts loading, behind the black of the fade. The picture a tester
// wants is the last level as it ended: this watches for its result (finished or failed)
// and says when the frame after it has been drawn, once.
class LevelEndShot {
public:
    // `isLast` tells, as a level ends, whether it is the run's last.
    explicit LevelEndShot(std::function<bool()> isLast);
    LevelEndShot(const LevelEndShot&) = delete;
    LevelEndShot& operator=(const LevelEndShot&) = delete;

    // After a frame has been drawn: true (once) when that frame is the one to keep.
    bool Due();
    bool Taken() const { return taken_; }

private:
    void OnEnded();

    std::function<bool()> isLast_;
    bool due_ = false;
    bool taken_ = false;
    engine::Subscription levelFinished_, levelFailed_;
};

} // namespace app
