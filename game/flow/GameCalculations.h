#pragma once
#include "game/core/Service.h"

namespace game {

class GameManager;

// Placeholder service for shared calculations; carries nothing yet.
class GameCalculations : public Service<GameCalculations> {
public:
    GameManager* manager() const;
};

} // namespace game
