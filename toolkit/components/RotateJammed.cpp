#include "toolkit/components/RotateJammed.h"

#include "engine/core/Time.h"

namespace toolkit {

// AxisRotation is shared code, not a component of its own: in data both are MonoValues.
SKY_COMPONENT(RotateJammed, MonoValues);

void RotateJammed::Operations(engine::OperationTable<RotateJammed>& ops) {
    ops.Add("Rotate", &RotateJammed::Rotate);
}

void RotateJammed::Rotate() {
    const float angle = lastAngle - speed * engine::Time::deltaTime();
    SetAngle(angle);
    lastAngle = angle;
}

void RotateJammed::AssignAngles() {
    initAngles = GetRotationAngles();
    if (IsAxis(type)) lastAngle = initAngles[static_cast<int>(type)];
    if (!randomize) return;
    lastAngle = RandomAngle(lastAngle);
    SetAngle(lastAngle);
}

void RotateJammed::SetAngle(float angle) { SetRotationAngles(WithAngle(initAngles, angle)); }

} // namespace toolkit
