/*
 * Gives a world its default system, a new physics world, and hands over ownership.
 */
#include "engine/core/DefaultSystems.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void CreateDefaultSystems(World& world) { world.AddSystem(std::make_unique<PhysicsWorld>()); }

} // namespace engine
