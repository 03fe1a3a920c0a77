#include "engine/render/UIText.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {
SKY_COMPONENT(UIText, UIElement);
} // namespace engine
