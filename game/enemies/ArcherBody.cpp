#include "game/enemies/ArcherBody.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

SKY_COMPONENT(ArcherBody, EnemyBody);

} // namespace game
