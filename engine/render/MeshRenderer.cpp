#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {
SKY_COMPONENT(MeshRenderer, Renderer);
SKY_COMPONENT(SkinnedMeshRenderer, MeshRenderer);
} // namespace engine
