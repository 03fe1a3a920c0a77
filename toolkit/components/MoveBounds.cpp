/*
 * Shifts the object along one axis by the distance from a plane of its bounds to the origin. The
 * named operations all go through MoveOnAxis, which measures the bounds, turns the distance into
 * parent units and writes the local position.
 */
#include "toolkit/components/MoveBounds.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "toolkit/ext/BoundsExt.h"
#include "toolkit/ext/Handy.h"

namespace toolkit {

SKY_COMPONENT(MoveBounds, MonoValues);

void MoveBounds::Operations(engine::OperationTable<MoveBounds>& ops) {
    ops.AddDesigner("MoveUp", &MoveBounds::MoveUp);
    ops.AddDesigner("MoveUDCenter", &MoveBounds::MoveUDCenter);
    ops.AddDesigner("MoveDown", &MoveBounds::MoveDown);
    ops.AddDesigner("MoveRight", &MoveBounds::MoveRight);
    ops.AddDesigner("MoveLRCenter", &MoveBounds::MoveLRCenter);
    ops.AddDesigner("MoveLeft", &MoveBounds::MoveLeft);
    ops.AddDesigner("MoveFront", &MoveBounds::MoveFront);
    ops.AddDesigner("MoveFBCenter", &MoveBounds::MoveFBCenter);
    ops.AddDesigner("MoveBack", &MoveBounds::MoveBack);
    ops.AddDesigner("Reset", &MoveBounds::Reset);
}

void MoveBounds::Reset() {
    if (InLocal())
        SetLocalPosition(Vector3(0.f));
    else
        SetPosition(Vector3(0.f));
}

void MoveBounds::MoveOnAxis(Axis axis, float offset) {
    if (axis != Axis::X && axis != Axis::Y && axis != Axis::Z) return;
    const int i = static_cast<int>(axis);
    // Offset 0.5 gives 0 (the minimum), 0 gives 0.5 and -0.5 gives 1 (the maximum).
    const float v = Handy::InverseLerpUnclamped(0.5f, -0.5f, offset);
    const auto boxes = BoundsExt::GetBounds(&gameObject(), type);
    if (boxes.empty()) {
        engine::Log::Error("No bounds of type " + BoundsExt::TypeName(type) + " found!");
        return;
    }
    const float e = BoundsExt::GetExtremes(boxes, axis).LerpUnclamped(v);
    Vector3 local = LocalPosition();
    // Lossy scale over own scale leaves the parents' share: a plane at world 6 under a parent
    // scale of 2 moves the object by -3 locally.
    local[i] -= e / BoundsExt::SafeDivisor(GetLossyScale(axis) / BoundsExt::SafeDivisor(GetScale(axis)));
    // A parent at world 4 with scale 2 adds 2 back, so that plane lands on 4, the parent's origin.
    if (InLocal())
        if (engine::Transform* p = parent()) local[i] += p->position()[i] / BoundsExt::SafeDivisor(p->lossyScale()[i]);
    SetLocalPosition(local);
}

} // namespace toolkit
