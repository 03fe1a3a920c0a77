/*
 * Registers the component; its behaviour comes entirely from the DrawnColor template.
 */
#include "toolkit/components/ImageColor.h"

#include "engine/data/ComponentRegistry.h"

namespace toolkit {

SKY_COMPONENT(ImageColor, MonoValues);

} // namespace toolkit
