/*
 * Registers ArcherBody with EnemyBody as its base, adding no behaviour.
 */
#include "game/enemies/ArcherBody.h"

#include "engine/data/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(ArcherBody, EnemyBody);

} // namespace game
