#pragma once
#include "engine/data/ComponentRegistry.h"
#include "toolkit/core/MonoValues.h"

namespace game {

class PlayerMovement;
class PlayerSteps;
class PlayerPath;
class PlayerBody;
class HandManager;

// The player's root: registers the player with the game manager and carries out the
// switch between running and fighting that the islands ask for.
//
// Running: StartMoving -> (moveDelay) MoveToIsland / MoveToWave. Fighting: a stop's
// trigger -> PathReached -> the island's WaveReached -> StartFight -> (fightDelay) Fight;
// the camera's move to the fight framing, once complete, shows the hand (CameraOnFight). Every scheduling call cancels the delayed
// calls still pending here, so the latest request wins.
class PlayerManager : public toolkit::MonoValues {
public:
    // Engine hooks
    void Awake() override;
    void OnDestroy() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;
    static void Operations(engine::OperationTable<PlayerManager>& ops);

    // Running and fighting
    void StartMoving(bool toWave);
    void MoveToIsland();   // delayed call "MoveToIsland"
    void MoveToWave();     // delayed call "MoveToWave"
    void StartFight();
    void Fight();          // delayed call "Fight"
    void PathReached();    // bound to the path's stop triggers
    void CameraOnFight();

    PlayerBody* Body() const;
    HandManager* Hand() const;

    template <class V>
    void Fields(V& v) {
        v("moveDelay", moveDelay);
        v("fightDelay", fightDelay);
    }

    engine::Ref<PlayerMovement> movement;
    engine::Ref<PlayerSteps> steps;
    engine::Ref<PlayerPath> path;
    float moveDelay = 0.7f;
    float fightDelay = 0.1f;

private:
    void MoveOn(bool wave);

    engine::Ref<PlayerBody> body_;
    engine::Ref<HandManager> hand_;
};

} // namespace game
