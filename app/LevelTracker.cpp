/*
 * Follows one level at a time through the game manager's four level events. A load starts a fresh
 * record, each ending event overwrites its result and end time, and the next load or a Flush hands
 * it to the callback.
 */
#include "LevelTracker.h"

#include "engine/core/Time.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"

namespace app {

LevelTracker::LevelTracker(std::function<void(const Level&)> ended, std::function<void()> loaded)
    : ended_(std::move(ended)), loaded_(std::move(loaded)) {
    levelLoaded_ = game::GameManager::LevelLoaded.Subscribe(this, &LevelTracker::Loaded);
    levelFinished_ = game::GameManager::LevelFinished.Subscribe(this, &LevelTracker::Finished);
    levelFailed_ = game::GameManager::LevelFailed.Subscribe(this, &LevelTracker::Failed);
    levelUnplayable_ = game::GameManager::LevelUnplayable.Subscribe(this, &LevelTracker::Unplayable);
}

void LevelTracker::Loaded() {
    // Has to come first: the assignment below would replace the old level before it was reported.
    Close();
    current_ = Level{game::Fast::Level(), engine::Time::time(), std::nullopt, 0.f};
    if (loaded_) loaded_();
}

void LevelTracker::End(Result result) {
    // An ending event with no level in play, as after a Flush, is ignored.
    if (!current_) return;
    current_->result = result;
    current_->end = engine::Time::time();
}

void LevelTracker::Close() {
    // A level without a result is dropped unreported.
    if (current_ && current_->result && ended_) ended_(*current_);
    current_.reset();
}

void LevelTracker::Flush(bool inProgressToo) {
    if (inProgressToo && current_ && !current_->result) End(Result::Stopped);
    Close();
}

} // namespace app
