#pragma once
#include "toolkit/core/MonoValues.h"

namespace game {

// Publishes the camera rig's camera; nothing reads it in this game.
class CameraBase : public toolkit::MonoValues {
public:
    static CameraBase* Instance;

    void Awake() override;
    void OnDestroy() override;
};

} // namespace game
