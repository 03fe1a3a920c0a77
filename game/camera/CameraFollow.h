#pragma once
#include <optional>

#include "toolkit/core/MonoValues.h"
#include "toolkit/core/RangeF.h"

namespace game {

// Keeps the rig within a leash of the running character. The leash grows with the
// character's speed (speedR mapped onto radiusR, at inflateSpeed / shrinkSpeed); inside
// it the rig stays put, beyond it the rig is pulled onto it, and farther than
// outDistance it closes a fixed share of the gap each frame.
class CameraFollow : public toolkit::MonoValues {
public:
    void LateUpdate() override;

    void DetermineTarget();  // Target := ppos
    void AdjustRadius(const Vector3& target);
    void AdjustPosition(const Vector3& target);

    Vector3 cpos() const { return Position(); }
    std::optional<Vector3> ppos() const;  // none without a player

    template <class V>
    void Fields(V& v) {
        v("speedR", speedR);
        v("radiusR", radiusR);
        v("inflateSpeed", inflateSpeed);
        v("shrinkSpeed", shrinkSpeed);
        v("outDistance", outDistance);
        v("outSnapC", outSnapC);
    }

    toolkit::RangeF speedR;
    toolkit::RangeF radiusR;
    float inflateSpeed = 0.f;
    float shrinkSpeed = 0.f;
    float outDistance = 0.f;
    float outSnapC = 0.f;
    float clampRadius = 0.f;
    std::optional<Vector3> lastPos;
    std::optional<Vector3> Target;
};

} // namespace game
