/*
 * Drives the levels as a ring of callbacks. StartNewLevel requests a scene; the world's
 * sceneLoaded event leads through OnSceneLoaded to LevelWasLoaded, which resets the level state,
 * lets the LevelLoaded handlers fill Islands and starts the first island. Each call of
 * StartNextIsland moves one island on, and the call after the last schedules LevelWasFinished.
 * Both endings show the black screen, and BlackWasShown closes the ring by starting the next load.
 */
#include "game/flow/GameManager.h"

#include <string>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "engine/report/ProgressionReport.h"
#include "engine/tween/TweenManager.h"
#include "game/flow/Fast.h"
#include "game/flow/GameBlack.h"
#include "game/flow/GameData.h"
#include "game/flow/GameInteractions.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SoundsManager.h"
#include "game/islands/IslandManager.h"

namespace game {

SKY_COMPONENT(GameManager, toolkit::MonoValues);

engine::StaticEvent<> GameManager::SceneEnded;
engine::StaticEvent<> GameManager::SceneLoaded;
engine::StaticEvent<> GameManager::GameUpdated;
engine::StaticEvent<> GameManager::GameCleaned;
engine::StaticEvent<> GameManager::LevelLoaded;
engine::StaticEvent<> GameManager::LevelFailed;
engine::StaticEvent<> GameManager::LevelFinished;

namespace {
constexpr const char* kStartScene = "StartScene";

// Takes the number from Fast::Level(), the same value LevelManager picks the scene by, so a report
// names the level that was loaded.
void Report(engine::ProgressionStatus status) {
    if (engine::ProgressionReport* report = engine::ProgressionReport::Current())
        report->Report(status, "Level " + std::to_string(Fast::Level()), 0);
}
} // namespace

// ---------------------------------------------------------------------------------
// Engine hooks

void GameManager::Awake() {
    Service::Awake();
    interactions.Reset(GetComponent<GameInteractions>());
    Islands.clear();
    Hovers.clear();
    // Added here because Start requests the first level: the handler must be in place before that
    // scene arrives.
    engine::World::Of(*this).sceneLoaded().Add(this, &GameManager::OnSceneLoaded);
}

void GameManager::Start() { StartNewLevel(); }

void GameManager::Update() { GameUpdated.Invoke(); }

void GameManager::OnDestroy() {
    Service::OnDestroy();
    engine::World::Of(*this).sceneLoaded().Remove(this, &GameManager::OnSceneLoaded);
}

// ---------------------------------------------------------------------------------
// The level loop

void GameManager::StartNewLevel() {
    state_ = GameState::Inactive;
    if (engine::World::Of(*this).activeScene().name != kStartScene) SceneEnded.Invoke();
    // Must come before LoadLevel, which picks the scene from the refreshed number. After level 7
    // is finished the stored progress is already 8, so 8 loads; after a failure it is still 7 and
    // the same level loads again.
    if (GameData* data = Fast::data()) data->UpdateLevelValue();
    if (LevelManager* levels = Fast::levelMgr()) levels->LoadLevel();
}

void GameManager::OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode) {
    if (scene.name == kStartScene) return;
    SceneLoaded.Invoke();
    LevelWasLoaded();
}

void GameManager::LevelWasLoaded() {
    // Comes before LevelLoaded because it empties Islands, which the handlers of that event fill;
    // the other way round the level would have no islands.
    Clean();
    LevelLoaded.Invoke();
    Report(engine::ProgressionStatus::Start);
    engine::Log::Info("Level Loaded");
    state_ = GameState::Playing;
    if (GameBlack* black = Fast::black()) black->HideBlack();
    StartNextIsland();
}

void GameManager::Clean() {
    state_ = GameState::Inactive;
    IslandNumber = 0;
    StopAllRoutines();
    CancelInvoke();
    // Also drops a pending finish of the level before.
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->KillAll(false);
    Islands.clear();
    Hovers.clear();
    // Invoked last, so handlers find the lists empty and IslandNumber at 0.
    GameCleaned.Invoke();
}

// With three islands, the first three calls take IslandNumber from 0 to 1, 2 and 3; the fourth
// finds 3 >= 3 and schedules the finish. With no islands, the first call already does.
void GameManager::StartNextIsland() {
    // At or past the end: an island that was destroyed has left the list.
    if (IslandNumber >= static_cast<int>(Islands.size())) {
        if (engine::TweenManager* tweens = engine::TweenManager::Current()) {
            // The callback tests this Ref when the delay ends, so a manager destroyed meanwhile is
            // not called.
            engine::Ref<GameManager> self(this);
            tweens->DelayedCall(kFinishDelay, [self] {
                if (self) self->LevelWasFinished();
            }, true);
        }
        return;
    }
    ++IslandNumber;
    if (IslandManager* island = CurrentIsland()) island->Invoke("ActivateIsland", 0.f);
}

void GameManager::LevelWasFailed() {
    if (state_ == GameState::Failed) return;
    engine::Log::Info("Level Failed");
    // Set before the handlers run, so a repeated call from one of them returns at the check above.
    state_ = GameState::Failed;
    Report(engine::ProgressionStatus::Fail);
    if (GameBlack* black = Fast::black()) black->ShowBlack();
    if (SoundsManager* sounds = Fast::sounds()) sounds->PlayFailedSFX();
    LevelFailed.Invoke();
}

void GameManager::LevelWasFinished() {
    if (state_ == GameState::Finished) return;
    engine::Log::Info("Level Finished");
    state_ = GameState::Finished;
    Report(engine::ProgressionStatus::Complete);
    if (GameData* data = Fast::data()) data->AdvanceDataLevel();
    if (GameBlack* black = Fast::black()) black->ShowBlack();
    if (SoundsManager* sounds = Fast::sounds()) {
        sounds->PlayPassedSFX();
        sounds->PlayPerfectSFX();
    }
    LevelFinished.Invoke();
}

void GameManager::BlackWasShown() { StartNewLevel(); }

void GameManager::BlackWasHidden() {}

// ---------------------------------------------------------------------------------
// Islands

IslandManager* GameManager::CurrentIsland() const {
    if (IslandNumber < 1 || IslandNumber > static_cast<int>(Islands.size())) return nullptr;
    return Islands[IslandNumber - 1].get();
}

} // namespace game
