#include "LevelSummary.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"

namespace app {

LevelSummary::LevelSummary() {
    game::GameManager::LevelLoaded.Add(this, &LevelSummary::OnLoaded);
    game::GameManager::LevelFinished.Add(this, &LevelSummary::OnFinished);
    game::GameManager::LevelFailed.Add(this, &LevelSummary::OnFailed);
    game::GameManager::LevelUnplayable.Add(this, &LevelSummary::OnUnplayable);
}

LevelSummary::~LevelSummary() {
    game::GameManager::LevelLoaded.Remove(this, &LevelSummary::OnLoaded);
    game::GameManager::LevelFinished.Remove(this, &LevelSummary::OnFinished);
    game::GameManager::LevelFailed.Remove(this, &LevelSummary::OnFailed);
    game::GameManager::LevelUnplayable.Remove(this, &LevelSummary::OnUnplayable);
}

void LevelSummary::OnLoaded() {
    Close();
    current_ = Current{game::Fast::Level(), engine::Time::time(), std::nullopt, 0.f};
}

void LevelSummary::OnFinished() {
    if (!current_) return;
    current_->result = "finished";
    current_->end = engine::Time::time();
}

void LevelSummary::OnFailed() {
    if (!current_) return;
    current_->result = "failed";
    current_->end = engine::Time::time();
}

void LevelSummary::OnUnplayable() {
    if (!current_) return;
    current_->result = "unplayable";
    current_->end = engine::Time::time();
}

void LevelSummary::Close() {
    if (current_ && current_->result) {
        entries_.push_back({current_->level, *current_->result, current_->end - current_->start});
        std::printf("%s\n", Format(entries_.back()).c_str());
        std::fflush(stdout);
    }
    current_.reset();
}

void LevelSummary::Flush(bool inProgressToo) {
    if (inProgressToo && current_ && !current_->result) {
        current_->result = "stopped";
        current_->end = engine::Time::time();
    }
    Close();
}

std::string LevelSummary::Format(const Entry& e) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "level %d: %s in %.1f s", e.level, e.result.c_str(), static_cast<double>(e.seconds));
    return buf;
}

} // namespace app
