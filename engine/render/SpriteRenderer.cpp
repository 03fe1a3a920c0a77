/*
 * Registers SpriteRenderer as a component based on Renderer.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {
SKY_COMPONENT(SpriteRenderer, Renderer);
} // namespace engine
