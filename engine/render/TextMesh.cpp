/*
 * Registers TextMesh as a Component with the component registry's macro.
 */
#include "engine/render/TextMesh.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {
SKY_COMPONENT(TextMesh, Component);
} // namespace engine
