#include "LevelEndShot.h"

#include "game/flow/GameManager.h"

namespace app {

LevelEndShot::LevelEndShot(std::function<bool()> isLast) : isLast_(std::move(isLast)) {
    game::GameManager::LevelFinished.Add(this, &LevelEndShot::OnEnded);
    game::GameManager::LevelFailed.Add(this, &LevelEndShot::OnEnded);
}

LevelEndShot::~LevelEndShot() {
    game::GameManager::LevelFinished.Remove(this, &LevelEndShot::OnEnded);
    game::GameManager::LevelFailed.Remove(this, &LevelEndShot::OnEnded);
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
