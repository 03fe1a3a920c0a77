/*
 * Registers TextColor as a component, naming engine::Component, not DrawnColor, as its base.
 */
#include "toolkit/components/TextColor.h"

#include "engine/data/ComponentRegistry.h"

namespace toolkit {

SKY_COMPONENT(TextColor, engine::Component);

} // namespace toolkit
