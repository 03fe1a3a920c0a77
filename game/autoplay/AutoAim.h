#pragma once
#include <optional>

#include "engine/core/Math.h"

namespace game {

// The arithmetic of aiming by finger: which pivot angles point the beam along a
// direction, how far to drag for a change of those angles, and which way to throw so
// that a pushed object lands on a point.
struct AutoAim {
    // Pivot angles (pitch x, yaw y, as the pivot's folded local angles) that point the
    // beam along `dir`: the beam turns by the pivot's angles times `anglesOffsetC` around
    // the player's horizontal facing `facing`. Empty when `dir` or the facing is zero, or
    // `anglesOffsetC` is 0.
    static std::optional<engine::Vector2> PivotAngles(const engine::Vector3& dir, const engine::Vector3& facing,
                                                      float anglesOffsetC);

    // Pointer movement in aim units that turns the pivot by `change` (pitch, yaw), the
    // hand turning speed times `step` degrees per unit (DirectHand::AimStep): a drag right
    // raises the yaw, a drag up lowers the pitch.
    static engine::Vector2 DragFor(const engine::Vector2& change, float speedByX, float speedByY, float step);

    // The push direction that carries a body resting at `from`, accelerated by `force`
    // along it and by `gravity`, through `to` (it then moves on a straight line). Empty
    // when `force` cannot beat gravity along that line or the points coincide.
    static std::optional<engine::Vector3> ThrowDirection(const engine::Vector3& from, const engine::Vector3& to,
                                                         float force, const engine::Vector3& gravity);
    // Seconds such a throw takes to reach `to`.
    static float ThrowTime(const engine::Vector3& from, const engine::Vector3& to, float force,
                           const engine::Vector3& gravity);
};

} // namespace game
