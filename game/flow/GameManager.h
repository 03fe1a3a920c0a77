#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/core/GameSession.h"
#include "game/core/Service.h"

namespace game {

class GameInteractions;

// The spine of the game: the level loop over the game's state, islands, player and lifted
// objects (GameSession, which the subsystems see). Lives on an object that survives
// scene loads.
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
class GameManager : public Service<GameManager, GameSession> {
public:
    // Engine hooks
    void Awake() override;
    void Start() override;
    void Update() override;

    // The level loop
    void StartNewLevel();
    void OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode mode);
    void OnSceneNotFound(const std::string& scene);
    void LevelWasLoaded();
    // Why the level just loaded cannot be played, with files and places; empty when it can.
    std::vector<std::string> Unplayable() const;
    void LevelCannotBePlayed(const std::vector<std::string>& problems);
    void RetryLevel();
    void StartNextIsland() override;
    void LevelWasFailed() override;
    void LevelWasFinished();
    void BlackWasShown();
    void BlackWasHidden();
    void Clean();

    engine::Ref<GameInteractions> interactions;

    static constexpr float kFinishDelay = 2.0f;  // real seconds from the last island to the finish
    static constexpr float kRetryDelay = 5.0f;   // real seconds a level that cannot be played is told
    static constexpr const char* kNoticeName = "LevelNotice";

private:
    // The scene the loop asked for last: a scene loaded by anyone else (a test, a tool)
    // is played as it comes, not judged.
    std::string requested_;
    engine::Subscription sceneLoaded_;
    engine::Subscription sceneNotFound_;
};

} // namespace game
