#pragma once
#include "game/enemies/EnemyBody.h"

namespace game {

// An archer's body.
class ArcherBody : public EnemyBody {};

} // namespace game
