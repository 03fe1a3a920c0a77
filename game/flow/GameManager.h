#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/flow/GameState.h"
#include "game/flow/Service.h"

namespace game {

class PlayerManager;
class IslandManager;
class HoverObject;
class GameInteractions;

// The spine of the game: the state, the level's islands, the objects lifted by the beam,
// the player, and the level loop. Lives on an object that survives scene loads.
//
// The loop: a loaded level scene -> SceneLoaded -> Clean (GameCleaned) -> LevelLoaded ->
// progression Start -> Playing -> fade from black -> island 1 gets "ActivateIsland".
// After the last island the level finishes 2.0 real seconds later and fades to black;
// a failure fades to black at once. The completed fade to black loads the next level.
//
// A level the loop asked for that cannot be played (its file missing or unreadable, or
// loaded with faults that left it without a player, an island, a path or a camera rig)
// is never a win: the loop stops short of Playing, the stored level stays, the reason
// and the load's faults are logged with their files and places, LevelUnplayable is
// raised, and over the black a notice says so until the same level is tried again
// kRetryDelay real seconds later.
class GameManager : public Service<GameManager> {
public:
    // The handler type of the seven events.
    using GameUpdate = std::function<void()>;

    // Events, run in the order handlers were added.
    static engine::WorldEvent<> SceneEnded;     // before a level load is requested (not from "StartScene")
    static engine::WorldEvent<> SceneLoaded;    // a level scene has loaded
    static engine::WorldEvent<> GameUpdated;    // every frame
    static engine::WorldEvent<> GameCleaned;    // the level state was reset
    static engine::WorldEvent<> LevelLoaded;    // fill Islands now
    static engine::WorldEvent<> LevelFailed;
    static engine::WorldEvent<> LevelFinished;
    static engine::WorldEvent<> LevelUnplayable;  // a level that cannot be played was loaded (or not found)

    // Engine hooks
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The level loop
    void StartNewLevel();
    void OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode mode);
    void OnSceneNotFound(const std::string& scene);
    void LevelWasLoaded();
    // Why the level just loaded cannot be played, with files and places; empty when it can.
    std::vector<std::string> Unplayable() const;
    void LevelCannotBePlayed(const std::vector<std::string>& problems);
    void RetryLevel();
    void StartNextIsland();
    void LevelWasFailed();
    void LevelWasFinished();
    void BlackWasShown();
    void BlackWasHidden();
    void Clean();

    // State
    GameState State() const { return state_; }
    void SetState(GameState s) { state_ = s; }
    bool IsInactive() const { return state_ == GameState::Inactive; }
    bool IsPlaying() const { return state_ == GameState::Playing; }
    bool IsFailed() const { return state_ == GameState::Failed; }
    bool IsFinished() const { return state_ == GameState::Finished; }
    bool IsEnded() const { return IsFailed() || IsFinished(); }

    // Islands
    int IslandIndex() const { return IslandNumber - 1; }
    // Null outside 1..count of Islands (the loop never reads it there).
    IslandManager* CurrentIsland() const;

    engine::Ref<PlayerManager> Player;                 // set and cleared by the player itself
    std::vector<engine::Ref<IslandManager>> Islands;   // in play order; filled on LevelLoaded
    std::vector<engine::Ref<HoverObject>> Hovers;      // the objects lifted right now
    int IslandNumber = 0;                              // 1-based; 0 before the first island
    engine::Ref<GameInteractions> interactions;

    static constexpr float kFinishDelay = 2.0f;  // real seconds from the last island to the finish
    static constexpr float kRetryDelay = 5.0f;   // real seconds a level that cannot be played is told
    static constexpr const char* kNoticeName = "LevelNotice";

private:
    GameState state_ = GameState::Inactive;
    // The scene the loop asked for last: a scene loaded by anyone else (a test, a tool)
    // is played as it comes, not judged.
    std::string requested_;
};

} // namespace game
