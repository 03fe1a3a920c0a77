#pragma once
#include "toolkit/core/MonoValues.h"

namespace game {

// Placeholder service for shared scene objects; carries nothing yet.
class GameElements : public toolkit::MonoValues {
public:
    static GameElements* Instance;

    void Awake() override;
    void OnDestroy() override;

    void AssignObjects() {}
};

} // namespace game
