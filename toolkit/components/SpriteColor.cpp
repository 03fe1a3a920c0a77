/*
 * Registers SpriteColor as a component, naming MonoValues, not DrawnColor, as its base.
 */
#include "toolkit/components/SpriteColor.h"

#include "engine/data/ComponentRegistry.h"

namespace toolkit {

SKY_COMPONENT(SpriteColor, MonoValues);

} // namespace toolkit
