/*
 * Enters the 2D point chain in the component registry.
 */
#include "engine/physics2d/EdgeCollider2D.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {

SKY_COMPONENT(EdgeCollider2D, Component);

} // namespace engine
