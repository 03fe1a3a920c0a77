#pragma once
#include "toolkit/core/MonoValues.h"

namespace game {

// Placeholder service for the game's palette; carries nothing yet.
class GameColors : public toolkit::MonoValues {
public:
    static GameColors* Instance;

    void Awake() override;
    void OnDestroy() override;
};

} // namespace game
