#pragma once
#include "game/core/Service.h"

namespace game {

// Placeholder service for the game's palette; carries nothing yet.
class GameColors : public Service<GameColors> {};

} // namespace game
