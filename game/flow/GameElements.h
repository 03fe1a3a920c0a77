#pragma once
#include "game/core/Service.h"

namespace game {

// Placeholder service for shared scene objects; carries nothing yet.
class GameElements : public Service<GameElements> {
public:
    void AssignObjects() {}
};

} // namespace game
