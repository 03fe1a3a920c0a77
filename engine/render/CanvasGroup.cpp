/*
 * Registers the fading component under its base type, Component.
 */
#include "engine/render/CanvasGroup.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {
SKY_COMPONENT(CanvasGroup, Component);
} // namespace engine
