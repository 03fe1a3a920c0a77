/*
 * Builds a rounded rectangle around the origin from quarter arcs and straight sides. MakeCollider
 * passes the fields and the subclass's Open() to the static Outline, and its result to SetChain.
 */
#include "toolkit/shapes/RoundedEdge2D.h"

#include <algorithm>

#include "toolkit/ext/Handy.h"

namespace toolkit {

SKY_ABSTRACT_COMPONENT(RoundedEdge2D, EdgeShape2D);

namespace {
void AddArc(std::vector<engine::Vector2>& out, const engine::Vector2& center, float radius, float from,
            int rounded) {
    // With rounded = 2 the step is 30 degrees, so the points fall at from, +30, +60 and +90.
    const float step = 90.f / static_cast<float>(rounded + 1);
    for (int i = 0; i < rounded + 2; ++i) out.push_back(Handy::MakeVector2(center, radius, from + step * i));
}
} // namespace

std::vector<engine::Vector2> RoundedEdge2D::Outline(float width, float height, float radius, int rounded, bool open) {
    // A negative count would make no arc at all; treat it as the corrected value.
    rounded = std::max(rounded, 0);
    const float w = width * 0.5f, h = height * 0.5f, r = radius;
    std::vector<engine::Vector2> p;
    p.reserve(static_cast<size_t>(8 + 4 * (rounded + 2)));
    // For width 4, height 2 and radius 0.5 the right side runs from (2, -0.5) to (2, 0.5).
    p.push_back({w, r - h});
    p.push_back({w, h - r});
    AddArc(p, {w - r, h - r}, r, 0.f, rounded);
    p.push_back({w - r, h});
    p.push_back({r - w, h});
    AddArc(p, {r - w, h - r}, r, 90.f, rounded);
    p.push_back({-w, h - r});
    p.push_back({-w, r - h});
    // The left side ends a radius above the bottom, so an open outline has neither lower arc.
    if (open) return p;
    AddArc(p, {r - w, r - h}, r, 180.f, rounded);
    p.push_back({r - w, -h});
    p.push_back({w - r, -h});
    // Ends at 360 degrees on (w, r - h), the first point, which closes the chain.
    AddArc(p, {w - r, r - h}, r, 270.f, rounded);
    return p;
}

void RoundedEdge2D::Operations(engine::OperationTable<RoundedEdge2D>& ops) {
    ops.AddDesigner("MakeCollider", &RoundedEdge2D::MakeCollider);
}

void RoundedEdge2D::MakeCollider() { SetChain(Outline(width, height, radius, rounded, Open())); }

void RoundedEdge2D::Correct() {
    width = std::max(width, 0.f);
    height = std::max(height, 0.f);
    radius = std::max(radius, 0.f);
    rounded = std::max(rounded, 0);
}

} // namespace toolkit
