#include "toolkit/components/RotateJammed.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "toolkit/ext/ValueExt.h"

namespace toolkit {

SKY_COMPONENT(RotateJammed, MonoValues);

namespace {
bool IsAxis(Axis a) { return a == Axis::X || a == Axis::Y || a == Axis::Z; }
} // namespace

void RotateJammed::Operations(engine::OperationTable<RotateJammed>& ops) {
    ops.Add("Rotate", &RotateJammed::Rotate);
}

void RotateJammed::Start() {
    if (!axis) axis = this;
    AssignAngles();
}

void RotateJammed::Update() {
    if (isRotating) Rotate();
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
    const float angle = fullRandom ? engine::Random::Range(0.f, 360.f)
                                   : lastAngle + randomRange.Random() * static_cast<float>(ValueExt::Sign(speed));
    lastAngle = angle;
    SetAngle(angle);
}

MonoValues& RotateJammed::Target() const {
    MonoValues* t = axis.get();
    return t ? *t : const_cast<RotateJammed&>(*this);
}

engine::Vector3 RotateJammed::GetRotationAngles() const {
    return InLocal() ? Target().LocalAngles() : Target().Angles();
}

void RotateJammed::SetRotationAngles(const Vector3& angles) {
    if (InLocal())
        Target().SetLocalAngles(angles);
    else
        Target().SetAngles(angles);
}

float RotateJammed::GetAngle() const {
    return IsAxis(type) ? GetRotationAngles()[static_cast<int>(type)] : 0.f;
}

void RotateJammed::SetAngle(float angle) {
    Vector3 angles = initAngles;
    if (IsAxis(type)) angles[static_cast<int>(type)] = angle;
    SetRotationAngles(angles);
}

} // namespace toolkit
