#include "LevelEndShot.h"

#include "game/flow/GameManager.h"

namespace app {

LevelEndShot::LevelEndShot(std::function<bool()> isLast) : isLast_(std::move(isLast)) {
    levelFinished_ = game::GameManager::LevelFinished.Subscribe(this, &LevelEndShot::OnEnded);
    levelFailed_ = game::GameManager::LevelFailed.Subscribe(this, &LevelEndShot::OnEnded);
}

// The first word on the last level counts: a failure, then the finish that still runs,
// is one ending.
void LevelEndShot::OnEnded() {
    if (!taken_ && isLast_()) due_ = true;
}

bool LevelEndShot::Due() {
    if (!due_) return false;
    due_ = false;
    taken_ = true;
    return true;
}

} // namespace app
