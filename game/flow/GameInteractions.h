#pragma once
#include "engine/core/Event.h"
#include "toolkit/core/MonoValues.h"

namespace game {

class GameManager;

// Beside GameManager on its object; the model of how components follow the game's
// events: subscribe when created, and keep the subscription, which ends with them.
class GameInteractions : public toolkit::MonoValues {
public:
    void Awake() override;

    GameManager* manager() const;
    void Clean();

private:
    engine::Subscription gameCleaned_;
};

} // namespace game
