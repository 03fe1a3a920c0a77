#pragma once
#include "toolkit/core/MonoValues.h"

namespace game {

class GameManager;

// Placeholder service for shared calculations; carries nothing yet.
class GameCalculations : public toolkit::MonoValues {
public:
    static GameCalculations* Instance;

    void Awake() override;
    void OnDestroy() override;

    GameManager* manager() const;
};

} // namespace game
