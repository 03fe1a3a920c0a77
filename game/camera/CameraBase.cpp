/*
 * Registers CameraBase with the component registry and defines nothing else.
 */
#include "game/camera/CameraBase.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"

namespace game {

SKY_COMPONENT(CameraBase, toolkit::MonoValues);

} // namespace game
