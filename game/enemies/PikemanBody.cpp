#include "game/enemies/PikemanBody.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(PikemanBody, EnemyBody);

} // namespace game
