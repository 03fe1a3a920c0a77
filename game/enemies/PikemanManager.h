#pragma once
#include "game/enemies/EnemyManager.h"

namespace game {

// A pikeman: once its wave is played it runs straight at the character; one that gets
// close enough fails the level (PikemanAttack and PikemanCheck do the work).
class PikemanManager : public EnemyManager {
public:
    PikemanManager();

    // Island registration
    void ConnectToIsland() override;
    void RemoveFromIsland() override;

    // Steps
    void ZeroHealth() override;  // the knock-down, then the run stops
    void Activate() override;    // the enemy's activation, then the run

    int runHash = 0;
    bool OnAttack = false;
};

} // namespace game
