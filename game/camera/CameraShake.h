#pragma once
#include <optional>

#include "game/camera/ObjectShake.h"
#include "game/camera/ShakeTrigger.h"
#include "game/core/Service.h"

namespace game {

// The camera's shake: one of two authored parameter sets by trigger, weakened with the
// distance to the event and ignored for events behind the camera. Reset at every level
// clean.
class CameraShake : public Service<CameraShake, ObjectShake> {
public:
    // Engine hooks
    void Awake() override;

    // Shaking
    using ObjectShake::MakeShake;
    void MakeShake(ShakeTrigger trigger, std::optional<Vector3> pos);
    // With a position: nothing for one behind the camera along world z; otherwise the
    // shake is scaled by 1 - distance / maxDistance, clamped to 0..1.
    void MakeShake(const ShakeParameters& prms, std::optional<Vector3> pos);
    ShakeParameters ParametersOf(ShakeTrigger trigger) const;
    void Reset() override;  // on GameSession::GameCleaned

    template <class V>
    void Fields(V& v) {
        v("bite", bite);
        v("lose", lose);
        v("maxDistance", maxDistance);
    }

    ShakeParameters bite;
    ShakeParameters lose;
    float maxDistance = 0.f;

private:
    engine::Subscription gameCleaned_;
};

} // namespace game
