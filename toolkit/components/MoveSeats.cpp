/*
 * Edits the local positions of all descendants in one pass, without keeping the old ones, so
 * running Move or Offset again adds to the last result. Nested descendants are changed too, on top
 * of their parents' moves.
 */
#include "toolkit/components/MoveSeats.h"

#include <algorithm>

#include "toolkit/ext/Handy.h"

namespace toolkit {

SKY_COMPONENT(MoveSeats, MonoValues);

void MoveSeats::Operations(engine::OperationTable<MoveSeats>& ops) {
    ops.AddDesigner("Move", &MoveSeats::Move);
    ops.AddDesigner("Offset", &MoveSeats::Offset);
    ops.AddDesigner("Reference", &MoveSeats::Reference);
}

void MoveSeats::Move() {
    for (engine::SceneObject* seat : Handy::GetAllChildren(&gameObject(), false))
        seat->transform().SetLocalPosition(seat->transform().localPosition() * scalePos);
}

void MoveSeats::Offset() {
    for (engine::SceneObject* seat : Handy::GetAllChildren(&gameObject(), false)) {
        Vector3 p = seat->transform().localPosition();
        p.z += offsetZ;
        seat->transform().SetLocalPosition(p);
    }
}

void MoveSeats::Reference() {
    if (!refObj) return;
    const auto seats = Handy::GetAllChildren(&gameObject(), false);
    const auto refs = Handy::GetAllChildren(refObj.get(), false);
    // Pairs only as far as the shorter list: with five seats and three references, the last two
    // seats stay put.
    const size_t n = std::min(seats.size(), refs.size());
    for (size_t i = 0; i < n; ++i) seats[i]->transform().SetLocalPosition(refs[i]->transform().localPosition());
}

} // namespace toolkit
