#pragma once
#include "toolkit/core/MonoValues.h"

namespace game {

class GameManager;

// Beside GameManager on its object; the model of how components follow the manager's
// events: add the handler when created, remove the same pair when destroyed.
class GameInteractions : public toolkit::MonoValues {
public:
    void Awake() override;
    void OnDestroy() override;

    GameManager* manager() const;
    void Clean();
};

} // namespace game
