/*
 * Registers UIImage as a UIElement with the component registry's macro.
 */
#include "engine/render/UIImage.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {
SKY_COMPONENT(UIImage, UIElement);
} // namespace engine
