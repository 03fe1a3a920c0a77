/*
 * Registers the pikeman's body component; its behaviour comes entirely from EnemyBody.
 */
#include "game/enemies/PikemanBody.h"

#include "engine/data/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(PikemanBody, EnemyBody);

} // namespace game
