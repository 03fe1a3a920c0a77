#include "toolkit/components/ObjectRotate.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "toolkit/ext/ValueExt.h"

namespace toolkit {

SKY_COMPONENT(ObjectRotate, MonoValues);

namespace {
bool IsAxis(Axis a) { return a == Axis::X || a == Axis::Y || a == Axis::Z; }
} // namespace

void ObjectRotate::Operations(engine::OperationTable<ObjectRotate>& ops) {
    ops.Add("StopRotation", &ObjectRotate::StopRotation);
    ops.Add("Rotate", &ObjectRotate::Rotate);
}

void ObjectRotate::Start() {
    if (!axis) axis = this;
    AssignAngles();
}

void ObjectRotate::Update() {
    if (isRotating) Rotate();
}

void ObjectRotate::Rotate() { SetAngle(GetAngle() - speed * engine::Time::deltaTime()); }

void ObjectRotate::AssignAngles() {
    if (!randomize) return;
    if (fullRandom)
        SetAngle(engine::Random::Range(0.f, 360.f));
    else
        SetAngle(GetAngle() + randomRange.Random() * static_cast<float>(ValueExt::Sign(speed)));
}

MonoValues& ObjectRotate::Target() const {
    MonoValues* t = axis.get();
    return t ? *t : const_cast<ObjectRotate&>(*this);
}

engine::Vector3 ObjectRotate::GetRotationAngles() const {
    return InLocal() ? Target().LocalAngles() : Target().Angles();
}

void ObjectRotate::SetRotationAngles(const Vector3& angles) {
    if (InLocal())
        Target().SetLocalAngles(angles);
    else
        Target().SetAngles(angles);
}

float ObjectRotate::GetAngle() const {
    return IsAxis(type) ? GetRotationAngles()[static_cast<int>(type)] : 0.f;
}

void ObjectRotate::SetAngle(float angle) {
    Vector3 angles = GetRotationAngles();
    if (IsAxis(type)) angles[static_cast<int>(type)] = angle;
    SetRotationAngles(angles);
}

} // namespace toolkit
