/*
 * Measures, clamps and resizes rectangles, working from the center and half-size or from the
 * edges.
 */
#include "toolkit/ext/RectExt.h"

#include <algorithm>

#include "toolkit/ext/Handy.h"

namespace toolkit {

engine::Vector2 RectExt::GetExtents(const engine::Rect& rect) { return rect.size() * 0.5f; }

engine::Vector2 RectExt::RandomPoint(const engine::Rect& rect) {
    return Handy::RandomSquarePoint(rect.center(), GetExtents(rect));
}

engine::Vector2 RectExt::FitInto(const engine::Rect& rect, const engine::Vector2& point) {
    engine::Vector2 p = point;
    if (p.x < rect.xMin()) p.x = rect.xMin();
    if (p.x > rect.xMax()) p.x = rect.xMax();
    if (p.y < rect.yMin()) p.y = rect.yMin();
    if (p.y > rect.yMax()) p.y = rect.yMax();
    return p;
}

// Inside the rectangle FitInto returns the point itself, so the difference is zero; outside it is
// the nearest edge or corner point.
float RectExt::Distance(const engine::Rect& rect, const engine::Vector2& point) {
    return glm::length(point - FitInto(rect, point));
}

// Each edge moves by half of plus: width 10 with plus 2 becomes 12, one unit on each side.
engine::Rect RectExt::Expanded(const engine::Rect& rect, const engine::Vector2& plus) {
    return Handy::MakeSizedRectByCenter(rect.center(), rect.size() + plus);
}

engine::Rect RectExt::Extended(const engine::Rect& rect, const engine::Vector2& plus) {
    return Expanded(rect, plus * 2.f);
}

} // namespace toolkit
