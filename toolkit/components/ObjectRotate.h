#pragma once
#include "engine/data/ComponentRegistry.h"
#include "toolkit/components/AxisRotation.h"

namespace toolkit {

// Turns an object about one axis, reading the angle back from the transform every frame.
class ObjectRotate : public AxisRotation {
public:
    ObjectRotate() : AxisRotation(true) {}

    // Rotation
    void Rotate() override;
    void AssignAngles() override;  // the random start angle, if asked for
    virtual void StopRotation() { isRotating = false; }
    void SetAngle(float angle);  // the current angles with the chosen one replaced

    template <class V>
    void Fields(V& v) {
        RotationFields(v);
    }
    static void Operations(engine::OperationTable<ObjectRotate>& ops);
};

} // namespace toolkit
