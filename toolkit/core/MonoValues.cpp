/*
 * Holds the transform operations that need more than one step: writes by axis, composite writes,
 * folded angles and resets. The writes all go through the whole-vector setters, so a change to how
 * a vector is stored belongs there.
 */
#include "toolkit/core/MonoValues.h"

#include "engine/data/ComponentRegistry.h"
#include "toolkit/ext/Handy.h"

namespace toolkit {

SKY_ABSTRACT_COMPONENT(MonoValues, engine::Component);

// The axis is checked before its value becomes an index into the vector; the cast needs X, Y and Z
// to be 0, 1 and 2.
void MonoValues::SetPosition(float value, Axis axis) {
    if (Valid(axis)) SetPosition(With(Position(), static_cast<int>(axis), value));
}
void MonoValues::SetLocalPosition(float value, Axis axis) {
    if (Valid(axis)) SetLocalPosition(With(LocalPosition(), static_cast<int>(axis), value));
}
void MonoValues::SetScale(float value, Axis axis) {
    if (Valid(axis)) SetScale(With(Scale(), static_cast<int>(axis), value));
}
void MonoValues::SetAngles(float value, Axis axis) {
    if (Valid(axis)) SetAngles(With(Angles(), static_cast<int>(axis), value));
}
void MonoValues::SetLocalAngles(float value, Axis axis) {
    if (Valid(axis)) SetLocalAngles(With(LocalAngles(), static_cast<int>(axis), value));
}

void MonoValues::SetOrientation(const toolkit::Orientation& o) {
    SetPosition(o.position);
    SetAngles(o.angles);
}

void MonoValues::SetLocalOrientation(const toolkit::Orientation& o) {
    SetLocalPosition(o.position);
    SetLocalAngles(o.angles);
}

void MonoValues::SetTransformation(const toolkit::Transformation& t) {
    SetOrientation(t.orientation);
    SetScale(t.scale);
}

// An angle of 270 comes out as -90. Writing the result back with SetAngles would lose any turn
// about z.
engine::Vector3 MonoValues::GetArcedAngles() const {
    const Vector3 a = Angles();
    return {Handy::ArcedAngle(a.x), Handy::ArcedAngle(a.y), 0.f};
}

engine::Vector3 MonoValues::GetLocalArcedAngles() const {
    const Vector3 a = LocalAngles();
    return {Handy::ArcedAngle(a.x), Handy::ArcedAngle(a.y), 0.f};
}

// The scale reset here is the local one, so a scaled parent still affects the object's final size.
void MonoValues::ResetWorldTransform() {
    SetPosition(Vector3(0.f));
    SetAngles(Vector3(0.f));
    SetScale(Vector3(1.f));
}

void MonoValues::ResetLocalTransform() {
    SetLocalPosition(Vector3(0.f));
    SetLocalAngles(Vector3(0.f));
    SetScale(Vector3(1.f));
}

} // namespace toolkit
