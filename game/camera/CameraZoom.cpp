/*
 * Records the local depth in Awake and steps towards targetZ, which starts as that same depth, so
 * MakeZoom only brings back an object that was moved away.
 */
#include "game/camera/CameraZoom.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "game/core/GameSession.h"

namespace game {

SKY_COMPONENT(CameraZoom, toolkit::MonoValues);

void CameraZoom::Awake() {
    AssignVariables();
    sceneLoaded_ = GameSession::SceneLoaded.Subscribe(this, &CameraZoom::PrepareZoom);
}

void CameraZoom::AssignVariables() {
    startZ = LocalPositionZ();
    maxZ = startZ - maxOffset;
    targetZ = startZ;
}

void CameraZoom::MakeZoom() {
    const float z = LocalPositionZ();
    const float step = moveSpeed * engine::Time::deltaTime();
    // The min and max end the step exactly on targetZ.
    SetLocalPositionZ(z < targetZ ? std::min(z + step, targetZ) : std::max(z - step, targetZ));
}

} // namespace game
