// The Fast shortcuts that belong to the camera rig.
#include "game/camera/CameraMove.h"
#include "game/camera/CameraShake.h"
#include "game/core/Fast.h"

namespace game {

CameraShake* Fast::camShake() { return CameraShake::Instance; }
CameraMove* Fast::camMove() { return CameraMove::Instance; }

} // namespace game
