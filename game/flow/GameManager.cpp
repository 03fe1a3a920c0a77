#include "game/flow/GameManager.h"

#include <string>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "engine/render/UIText.h"
#include "engine/report/ProgressionReport.h"
#include "engine/tween/TweenManager.h"
#include "game/core/Fast.h"
#include "game/flow/GameBlack.h"
#include "game/services/GameData.h"
#include "game/flow/GameInteractions.h"
#include "game/flow/LevelManager.h"
#include "game/services/SoundsManager.h"
#include "game/islands/IslandManager.h"

namespace game {

SKY_COMPONENT(GameManager, toolkit::MonoValues);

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
    sceneLoaded_ = engine::World::Of(*this).sceneLoaded().Subscribe(this, &GameManager::OnSceneLoaded);
    sceneNotFound_ = engine::World::Of(*this).sceneNotFound().Subscribe(this, &GameManager::OnSceneNotFound);
}

void GameManager::Start() { StartNewLevel(); }

void GameManager::Update() { GameUpdated.Invoke(); }

// ---------------------------------------------------------------------------------
// The level loop

void GameManager::StartNewLevel() {
    state_ = GameState::Inactive;
    if (engine::World::Of(*this).activeScene().name != kStartScene) SceneEnded.Invoke();
    if (GameData* data = Fast::data()) data->UpdateLevelValue();
    if (LevelManager* levels = Fast::levelMgr()) requested_ = levels->LoadLevel();
}

void GameManager::OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode) {
    if (scene.name == kStartScene) return;
    SceneLoaded.Invoke();
    LevelWasLoaded();
}

void GameManager::OnSceneNotFound(const std::string& scene) {
    if (scene != requested_) return;
    const auto& load = engine::World::Of(*this).lastLoad();
    Clean();
    LevelCannotBePlayed({load.file + ": scene \"" + scene + "\" not found"});
}

void GameManager::LevelWasLoaded() {
    Clean();
    LevelLoaded.Invoke();
    if (engine::World::Of(*this).activeScene().name == requested_)
        if (const auto problems = Unplayable(); !problems.empty()) return LevelCannotBePlayed(problems);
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

std::vector<std::string> GameManager::Unplayable() const {
    const auto& load = engine::World::Of(*this).lastLoad();
    std::vector<std::string> problems;
    // A file that cannot be read has nothing to play. Otherwise, what play cannot go
    // without, when the load's faults left it out: each missing one leaves a level that
    // ends at once (no island) or never (no player to run, no path to run on, no camera
    // to frame the fight, after which alone the hand takes input). A level that loaded
    // without a fault is played as it is: one made with no island finishes at once.
    if (!load.fileRead)
        problems.push_back(load.file + ": the file cannot be read as a scene");
    else if (load.faults.empty())
        return problems;
    else if (!Player)
        problems.push_back(load.file + ": no player (a PlayerManager)");
    else if (Islands.empty())
        problems.push_back(load.file + ": no island that IslandsGroups lists");
    else if (!Fast::path())
        problems.push_back(load.file + ": no PathManager");
    else if (!Fast::camMove())
        problems.push_back(load.file + ": no CameraMove");
    if (problems.empty()) return problems;
    // Whatever the load left out is the likely cause: its faults give the places.
    for (const auto& f : load.faults) problems.push_back(f.ToString());
    return problems;
}

void GameManager::LevelCannotBePlayed(const std::vector<std::string>& problems) {
    state_ = GameState::Inactive;
    const std::string level = "level " + std::to_string(Fast::Level());
    engine::Log::Error("Level Cannot Be Played: " + level + " (" + engine::World::Of(*this).lastLoad().scene +
                       "): " + problems.front() + "; the stored level stays, it is tried again in " +
                       std::to_string(static_cast<int>(kRetryDelay)) + " s");
    // The load has logged every fault already: the first is named again, as the likely cause.
    if (problems.size() > 1)
        engine::Log::Error("  the load's first fault (of " + std::to_string(problems.size() - 1) + "): " + problems[1]);
    if (GameBlack* black = Fast::black()) black->Reset();
    // Over the black, in the level's own scene (so the next load takes it away).
    if (engine::SceneObject* notice = engine::SceneObject::Create(kNoticeName)) {
        if (auto* text = notice->AddComponent<engine::UIText>()) {
            std::string why = problems.front();
            if (problems.size() > 1) why += "\n\n" + problems[1];
            // Paths inside the assets folder, short enough to wrap on a phone.
            const std::string assets = engine::World::Of(*this).AssetPath("").string();
            for (size_t at; !assets.empty() && (at = why.find(assets)) != std::string::npos;) why.erase(at, assets.size());
            text->text = "LEVEL " + std::to_string(Fast::Level()) + " CANNOT BE PLAYED\n\n" + why +
                         "\n\nTRYING AGAIN IN " + std::to_string(static_cast<int>(kRetryDelay)) + " SECONDS";
            text->fontSize = 28.f;
            text->offsetMin = {40.f, 40.f};
            text->offsetMax = {-40.f, -40.f};
            text->sortingOrder = 2000;
        }
    }
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) {
        engine::Ref<GameManager> self(this);
        tweens->DelayedCall(kRetryDelay, [self] {
            if (self) self->RetryLevel();
        }, true);
    }
    LevelUnplayable.Invoke();
}

void GameManager::RetryLevel() {
    if (engine::SceneObject* notice = engine::World::Of(*this).FindByPath(kNoticeName)) engine::SceneObject::Destroy(notice);
    StartNewLevel();
}

void GameManager::BlackWasShown() { StartNewLevel(); }

void GameManager::BlackWasHidden() {}

} // namespace game
