#pragma once
#include "game/enemies/EnemyManager.h"

namespace game {

class ArcherShoot;
class FortressFragment;

// An archer: stands on the fortress and, once its wave is played, shoots at the
// character. It falls with the fortress chunk it stands on.
class ArcherManager : public EnemyManager {
public:
    // Engine hooks
    void Awake() override;  // the enemy's creation, then takes its shooting loop
    void Start() override;  // registration, then FindGround

    // Island registration
    void ConnectToIsland() override;
    void RemoveFromIsland() override;  // also lets go of the ground

    // Steps
    void ZeroHealth() override;  // the knock-down, then the shot is revoked
    void Activate() override;    // the enemy's activation, then the shooting loop

    // The fortress fragment right below the archer, if any; its breaking away knocks
    // the archer down.
    void FindGround();

    engine::Ref<FortressFragment> Ground;

    // The downward ray that finds the ground: from this far above the feet, this long.
    static constexpr float kGroundRayLift = 0.5f;
    static constexpr float kGroundRayLength = 1.f;

private:
    void LeaveGround();

    engine::Ref<ArcherShoot> shoot;
    engine::Subscription groundDetached_;  // the ground's WasDetached knocks the archer down
};

} // namespace game
