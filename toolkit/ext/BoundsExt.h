#pragma once
#include <string>
#include <cmath>
#include <array>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "toolkit/core/Enums.h"
#include "toolkit/core/RangeF.h"

namespace toolkit {

// Axis-aligned boxes: those of a scene object's hierarchy, their extremes and spans.
struct BoundsExt {
    // The name of a bounds kind, as the layout components report it ("Collider").
    static std::string TypeName(BoundsType t);
    // A scale factor safe to divide by: 1 for zero or a broken value, so a flat or
    // broken object never writes an infinite placement.
    static float SafeDivisor(float d) { return d != 0.f && std::isfinite(d) ? d : 1.f; }

    // Boxes of a hierarchy
    // World boxes of every collider (Collider, Mixed) and then every renderer (Renderer,
    // Mixed) of the object and all its descendants, each group in hierarchy search order.
    static std::vector<engine::Bounds> GetBounds(engine::SceneObject* obj, BoundsType type);
    static engine::Bounds GetTotalBounds(engine::SceneObject* obj, BoundsType type);

    // Lists of boxes. An empty list has the extremes (0, 0) on every axis, and its total box
    // is a zero box at the origin.
    static engine::Bounds GetTotalBounds(const std::vector<engine::Bounds>& boxes);
    static RangeF GetExtremes(const std::vector<engine::Bounds>& boxes, Axis axis);
    // Allocates a map; not for per-frame code.
    static std::map<Axis, RangeF> GetAllExtremes(const std::vector<engine::Bounds>& boxes);
    static std::array<RangeF, 3> GetExtremesArray(const std::vector<engine::Bounds>& boxes);

    // One box
    // (minimum, maximum) on the axis; (0, 0) for a value outside X, Y, Z.
    static RangeF GetExtremes(const engine::Bounds& box, Axis axis);
    // The footprint on the ground plane: centered at (center x, center z).
    static engine::Rect GetSquare(const engine::Bounds& box);
    // 0 inside.
    static float Distance(const engine::Bounds& box, const engine::Vector3& position);
    // Each face moves out by half of plus.
    static engine::Bounds Expanded(const engine::Bounds& box, const engine::Vector3& plus);
    // Each face moves out by plus.
    static engine::Bounds Extended(const engine::Bounds& box, const engine::Vector3& plus);
};

} // namespace toolkit
