/*
 * Registers UIText as a UIElement with the component registry's macro.
 */
#include "engine/render/UIText.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {
SKY_COMPONENT(UIText, UIElement);
} // namespace engine
