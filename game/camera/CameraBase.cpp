#include "game/camera/CameraBase.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"

namespace game {

SKY_COMPONENT(CameraBase, toolkit::MonoValues);

CameraBase* CameraBase::Instance = nullptr;

namespace {
engine::StaticReset s_instanceReset([] { CameraBase::Instance = nullptr; });
}

void CameraBase::Awake() { Instance = this; }

void CameraBase::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

} // namespace game
