#include "engine/render/SpriteRenderer.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {
SKY_COMPONENT(SpriteRenderer, Renderer);
} // namespace engine
