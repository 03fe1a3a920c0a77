/*
 * Guards point access by index and yields the points and their box in world space. bounds goes
 * through WorldPositions, so both treat useWorldSpace alike.
 */
#include "engine/render/LineRenderer.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {

SKY_COMPONENT(LineRenderer, Renderer);

void LineRenderer::SetPosition(int i, const Vector3& p) {
    // An index outside the list is ignored; SetPositionCount must grow the list first.
    if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
}

Vector3 LineRenderer::GetPosition(int i) const {
    return (i >= 0 && i < positionCount()) ? positions[static_cast<size_t>(i)] : Vector3(0.f);
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const auto& p : positions) out.push_back(transform().TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    const auto pts = WorldPositions();
    // With no points, an empty box at the object's position stands in.
    if (pts.empty()) return Bounds(transform().position(), Vector3(0.f));
    // Starting at a real point keeps the world origin out of the box.
    Bounds b(pts[0], Vector3(0.f));
    for (const auto& p : pts) b.Encapsulate(p);
    return b;
}

} // namespace engine
