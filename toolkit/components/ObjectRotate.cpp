#include "toolkit/components/ObjectRotate.h"

#include "engine/core/Time.h"

namespace toolkit {

// AxisRotation is shared code, not a component of its own: in data both are MonoValues.
SKY_COMPONENT(ObjectRotate, MonoValues);

void ObjectRotate::Operations(engine::OperationTable<ObjectRotate>& ops) {
    ops.Add("StopRotation", &ObjectRotate::StopRotation);
    ops.Add("Rotate", &ObjectRotate::Rotate);
}

void ObjectRotate::Rotate() { SetAngle(GetAngle() - speed * engine::Time::deltaTime()); }

void ObjectRotate::AssignAngles() {
    if (randomize) SetAngle(RandomAngle(GetAngle()));
}

void ObjectRotate::SetAngle(float angle) { SetRotationAngles(WithAngle(GetRotationAngles(), angle)); }

} // namespace toolkit
