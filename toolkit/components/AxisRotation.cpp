/*
 * Reads and writes the angles of the turned object in world or local space, and picks out the
 * single component that the chosen axis selects. Subclasses supply the step and the start angle.
 */
#include "toolkit/components/AxisRotation.h"

#include "engine/core/Random.h"
#include "toolkit/ext/ValueExt.h"

namespace toolkit {

void AxisRotation::Start() {
    if (!axis) axis = this;
    AssignAngles();
}

void AxisRotation::Update() {
    if (isRotating) Rotate();
}

MonoValues& AxisRotation::Target() const {
    MonoValues* t = axis.get();
    // Falls back to this object, so angles can be read even before Start fills in the axis.
    return t ? *t : const_cast<AxisRotation&>(*this);
}

engine::Vector3 AxisRotation::GetRotationAngles() const {
    return InLocal() ? Target().LocalAngles() : Target().Angles();
}

void AxisRotation::SetRotationAngles(const Vector3& angles) {
    if (InLocal())
        Target().SetLocalAngles(angles);
    else
        Target().SetAngles(angles);
}

float AxisRotation::GetAngle() const {
    return IsAxis(type) ? GetRotationAngles()[static_cast<int>(type)] : 0.f;
}

engine::Vector3 AxisRotation::WithAngle(Vector3 angles, float angle) const {
    if (IsAxis(type)) angles[static_cast<int>(type)] = angle;
    return angles;
}

float AxisRotation::RandomAngle(float from) const {
    if (fullRandom) return engine::Random::Range(0.f, 360.f);
    // Sign gives 1 for a zero speed, so the draw is then added unchanged.
    return from + randomRange.Random() * static_cast<float>(ValueExt::Sign(speed));
}

} // namespace toolkit
