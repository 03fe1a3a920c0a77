/*
 * Gives a new world its physics, as the last step of World's constructor.
 */
#include "engine/world/DefaultSystems.h"

#include <memory>

#include "engine/world/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The world owns each system and steps them in the order added.
void CreateDefaultSystems(World& world) { world.AddSystem(std::make_unique<PhysicsWorld>()); }

} // namespace engine
