#pragma once
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "toolkit/core/MonoValues.h"

namespace toolkit {

// Designer tool: moves the object along one axis so that a plane of its bounds (their
// minimum, middle or maximum) lands on the world origin, or on the parent's origin in
// local space.
class MoveBounds : public MonoValues {
public:
    // Designer operations
    void MoveUp() { MoveOnAxis(Axis::Y, 0.5f); }
    void MoveUDCenter() { MoveOnAxis(Axis::Y, 0.f); }
    void MoveDown() { MoveOnAxis(Axis::Y, -0.5f); }
    void MoveRight() { MoveOnAxis(Axis::X, 0.5f); }
    void MoveLRCenter() { MoveOnAxis(Axis::X, 0.f); }
    void MoveLeft() { MoveOnAxis(Axis::X, -0.5f); }
    void MoveFront() { MoveOnAxis(Axis::Z, 0.5f); }
    void MoveFBCenter() { MoveOnAxis(Axis::Z, 0.f); }
    void MoveBack() { MoveOnAxis(Axis::Z, -0.5f); }
    void Reset();
    // offset 0.5 puts the minimum on the origin, 0 the middle, -0.5 the maximum.
    void MoveOnAxis(Axis axis, float offset);

    // For the editor
    bool InWorld() const { return space == engine::Space::World; }
    bool InLocal() const { return !InWorld(); }
    bool OnColliders() const { return type == BoundsType::Collider; }
    bool OnRenderers() const { return type == BoundsType::Renderer; }
    engine::Transform* parent() const { return transform().parent(); }

    BoundsType type = BoundsType::Collider;
    engine::Space space = engine::Space::World;  // any value but World counts as local

    // In data `type` is "boundsType": a component's "type" key names its class.
    template <class V>
    void Fields(V& v) {
        v("boundsType", type);
        v("space", space);
    }
    static void Operations(engine::OperationTable<MoveBounds>& ops);
};

} // namespace toolkit
