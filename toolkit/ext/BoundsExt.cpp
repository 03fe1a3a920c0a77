/*
 * Gathers the boxes of an object's colliders and renderers, and computes enclosing boxes,
 * extremes, footprints, distances and grown boxes. A query on an object first builds a list of
 * boxes; the list functions then reduce it one axis at a time through GetExtremes. An empty list
 * gives zeros, not an error.
 */
#include "toolkit/ext/BoundsExt.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "toolkit/ext/Handy.h"

namespace toolkit {

namespace {
constexpr float kFloatMax = 3.4028235e38f;
constexpr Axis kAxes[] = {Axis::X, Axis::Y, Axis::Z};
bool ValidAxis(Axis axis) { return axis == Axis::X || axis == Axis::Y || axis == Axis::Z; }
} // namespace

// ---- Boxes of a hierarchy

std::vector<engine::Bounds> BoundsExt::GetBounds(engine::SceneObject* obj, BoundsType type) {
    std::vector<engine::Bounds> out;
    // The empty list becomes a zero-sized box at the origin in GetTotalBounds, so a caller who
    // must notice a missing object checks the list.
    if (Handy::IsMissing(obj)) return out;
    const std::vector<engine::SceneObject*> objects = Handy::GetAllChildren(obj, true);
    // Every collider and renderer of an object counts, not only its first.
    if (type == BoundsType::Collider || type == BoundsType::Mixed)
        for (engine::SceneObject* o : objects)
            for (engine::Collider* c : o->GetComponents<engine::Collider>()) out.push_back(c->bounds());
    // Mixed runs both loops: collider boxes come first, and an object with one of each adds two
    // boxes.
    if (type == BoundsType::Renderer || type == BoundsType::Mixed)
        for (engine::SceneObject* o : objects)
            for (engine::Renderer* r : o->GetComponents<engine::Renderer>()) out.push_back(r->bounds());
    return out;
}

engine::Bounds BoundsExt::GetTotalBounds(engine::SceneObject* obj, BoundsType type) {
    return GetTotalBounds(GetBounds(obj, type));
}

// ---- Lists of boxes

engine::Bounds BoundsExt::GetTotalBounds(const std::vector<engine::Bounds>& boxes) {
    engine::Bounds total;
    for (Axis axis : kAxes) {
        // Boxes over x 0 to 2 and 5 to 9 have extremes (0, 9), giving center 4.5 and size 9; the
        // gap is included.
        const RangeF e = GetExtremes(boxes, axis);
        const int i = static_cast<int>(axis);
        total.center[i] = e.Mean();
        total.size[i] = e.Length();
    }
    return total;
}

RangeF BoundsExt::GetExtremes(const std::vector<engine::Bounds>& boxes, Axis axis) {
    // Without this return, an empty list would hand back the inverted starting range below.
    if (boxes.empty()) return {0.f, 0.f};
    // Starts inverted so that the first box replaces both ends.
    RangeF out(kFloatMax, -kFloatMax);
    for (const engine::Bounds& b : boxes) {
        const RangeF e = GetExtremes(b, axis);
        out.start = std::min(out.start, e.start);
        out.end = std::max(out.end, e.end);
    }
    return out;
}

// All three axes are present as keys even for an empty list.
std::map<Axis, RangeF> BoundsExt::GetAllExtremes(const std::vector<engine::Bounds>& boxes) {
    std::map<Axis, RangeF> out;
    for (Axis axis : kAxes) out[axis] = GetExtremes(boxes, axis);
    return out;
}

std::array<RangeF, 3> BoundsExt::GetExtremesArray(const std::vector<engine::Bounds>& boxes) {
    return {GetExtremes(boxes, Axis::X), GetExtremes(boxes, Axis::Y), GetExtremes(boxes, Axis::Z)};
}

// ---- One box

RangeF BoundsExt::GetExtremes(const engine::Bounds& box, Axis axis) {
    if (!ValidAxis(axis)) return {0.f, 0.f};
    const int i = static_cast<int>(axis);
    return {box.min()[i], box.max()[i]};
}

// The footprint on the ground plane: the rect's second coordinate is world z, and its sides may
// differ in length.
engine::Rect BoundsExt::GetSquare(const engine::Bounds& box) {
    const float width = GetExtremes(box, Axis::X).Length();
    const float height = GetExtremes(box, Axis::Z).Length();
    return Handy::MakeSizedRectByCenter({box.center.x, box.center.z}, {width, height});
}

float BoundsExt::Distance(const engine::Bounds& box, const engine::Vector3& position) {
    // The box reports the distance squared, so the root returns it to length units.
    return std::sqrt(box.SqrDistance(position));
}

// plus is added to the full size, so each face moves by half of it: size 4 with plus 2 becomes 6.
engine::Bounds BoundsExt::Expanded(const engine::Bounds& box, const engine::Vector3& plus) {
    return {box.center, box.size + plus};
}

// Here plus counts for each side, hence the doubling: size 4 with plus 2 becomes 8.
engine::Bounds BoundsExt::Extended(const engine::Bounds& box, const engine::Vector3& plus) {
    return Expanded(box, plus * 2.f);
}

std::string BoundsExt::TypeName(BoundsType t) {
    switch (t) {
        case BoundsType::Collider: return "Collider";
        case BoundsType::Renderer: return "Renderer";
        case BoundsType::Mixed: return "Mixed";
    }
    // Reached only by a value without a case above, which is shown as its number.
    return std::to_string(static_cast<int>(t));
}

} // namespace toolkit
