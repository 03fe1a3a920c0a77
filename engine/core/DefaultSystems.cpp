#include "engine/core/DefaultSystems.h"

#include "engine/core/World.h"

namespace engine {

void CreateDefaultSystems(World& world) {}

} // namespace engine
