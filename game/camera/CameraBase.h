#pragma once
#include "game/core/Service.h"

namespace game {

// Publishes the camera rig's camera; nothing reads it in this game.
class CameraBase : public Service<CameraBase> {};

} // namespace game
