#pragma once
#include "game/enemies/EnemyBody.h"

namespace game {

// A pikeman's body.
class PikemanBody : public EnemyBody {};

} // namespace game
