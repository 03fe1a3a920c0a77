/*
 * Registers the two mesh renderer components with their base classes.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {
SKY_COMPONENT(MeshRenderer, Renderer);
SKY_COMPONENT(SkinnedMeshRenderer, MeshRenderer);
} // namespace engine
