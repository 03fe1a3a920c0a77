#pragma once
#include "engine/core/Event.h"
#include "toolkit/core/MonoValues.h"

namespace game {

// Remembers the camera's start depth; the zoom is not used in this game.
class CameraZoom : public toolkit::MonoValues {
public:
    // Engine hooks
    void Awake() override;

    void AssignVariables();  // startZ := local z, maxZ := startZ - maxOffset
    void PrepareZoom() {}    // on GameSession::SceneLoaded
    void UpdateOffset() {}
    void MakeZoom();         // local z towards targetZ, at most moveSpeed per second

    template <class V>
    void Fields(V& v) {
        v("maxOffset", maxOffset);
        v("moveSpeed", moveSpeed);
    }

    float maxOffset = 0.f;
    float moveSpeed = 0.f;

private:
    float startZ = 0.f;
    float maxZ = 0.f;
    float targetZ = 0.f;
    engine::Subscription sceneLoaded_;
};

} // namespace game
