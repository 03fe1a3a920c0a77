#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/WorldLocal.h"
#include "game/core/GameState.h"
#include "toolkit/core/MonoValues.h"

namespace game {

class PlayerManager;
class IslandManager;
class HoverObject;

// The game as every subsystem sees it: the state, the level's islands and the one in
// play, the player, the objects the beam holds, and the game's events. GameManager
// (game/flow) derives from it and runs the level loop over it; the subsystems below
// the flow reach it as Fast::game() and tell the loop what happened through its two
// operations, never through the loop itself.
class GameSession : public toolkit::MonoValues {
public:
    // The handler type of the events.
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

    // What the subsystems report to the level loop.
    virtual void StartNextIsland() = 0;  // the island in play is over
    virtual void LevelWasFailed() = 0;   // a pikeman reached the player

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

protected:
    GameState state_ = GameState::Inactive;
};

} // namespace game
