#include "engine/render/UIImage.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {
SKY_COMPONENT(UIImage, UIElement);
} // namespace engine
