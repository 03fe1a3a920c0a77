#pragma once

namespace engine {
class World;
// Adds the systems every world runs (physics, audio, rendering), as each exists.
void CreateDefaultSystems(World& world);
} // namespace engine
