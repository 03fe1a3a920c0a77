#pragma once
#include "engine/data/ComponentRegistry.h"
#include "toolkit/components/AxisRotation.h"

namespace toolkit {

// Like ObjectRotate, but keeps the angle itself instead of reading it back from the
// transform, so the turn passes 90 degrees on X and the other two angles never drift.
class RotateJammed : public AxisRotation {
public:
    RotateJammed() : AxisRotation(false) {}

    // Rotation
    void Rotate() override;  // one frame's step, whether or not isRotating
    void AssignAngles() override;
    void SetAngle(float angle);  // the start angles with the chosen one replaced

    template <class V>
    void Fields(V& v) {
        RotationFields(v);
    }
    static void Operations(engine::OperationTable<RotateJammed>& ops);

private:
    Vector3 initAngles{0.f};
    float lastAngle = 0.f;
};

} // namespace toolkit
