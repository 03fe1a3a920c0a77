/*
 * Joins the per-level summary, the optional stats and the stop conditions of a run into one object
 * that is asked after each frame. The constructor subscribes the watchers in the given world,
 * AfterFrame samples and then names a reason to stop, and Finish closes the level still held by
 * both trackers.
 */
#include "RunWatch.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/world/World.h"
#include "game/core/Fast.h"
#include "game/services/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameMaster.h"

namespace app {

RunWatch::RunWatch(engine::World& world, std::ostream* stats, std::optional<int> levels, bool headless)
    : world_(world), levels_(levels), headless_(headless) {
    engine::ActiveWorld active(world_);
    summary_ = std::make_unique<LevelSummary>();
    if (stats) stats_ = std::make_unique<PlayStats>(*stats);
    game::GameManager::LevelUnplayable.Add(engine::HandlerId{this, {}}, [this] {
        if (headless_) unplayableLevel_ = game::Fast::Level();
    });
}

RunWatch::~RunWatch() {
    engine::ActiveWorld active(world_);
    game::GameManager::LevelUnplayable.Remove(engine::HandlerId{this, {}});
    // Released here by hand, because the members would otherwise be destroyed after this body,
    // when the world is no longer entered.
    stats_.reset();
    summary_.reset();
}

std::optional<int> RunWatch::StartLevel(engine::World& world, std::optional<int> level) {
    engine::ActiveWorld active(world);
    engine::PlayerPrefs* prefs = engine::PlayerPrefs::Current();
    if (!prefs) return std::nullopt;
    game::GameMaster::CheckGameVersion(*prefs);
    if (level) prefs->SetInt(game::GameData::kLevel, *level);
    if (!prefs->HasKey(game::GameData::kLevel)) return std::nullopt;
    return prefs->GetInt(game::GameData::kLevel);
}

RunWatch::Stop RunWatch::AfterFrame() {
    engine::ActiveWorld active(world_);
    // Comes before the checks, so the frame that ends the run is still measured.
    if (stats_) stats_->Sample();
    if (unplayableLevel_) return Stop::Unplayable;
    if (stats_ && stats_->WriteFailed()) return Stop::StatsUnwritable;
    // A level is counted when it closes, so with a limit of 3 the run stops as the fourth begins
    // to load.
    if (levels_ && summary_->EndedCount() >= *levels_) return Stop::Levels;
    return Stop::None;
}

void RunWatch::Finish(bool inProgressToo) {
    engine::ActiveWorld active(world_);
    summary_->Flush(inProgressToo);
    if (stats_) stats_->Flush(inProgressToo);
}

} // namespace app
