#include "engine/render/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {
SKY_COMPONENT(CanvasGroup, Component);
} // namespace engine
