#pragma once
#include "engine/core/Math.h"

namespace toolkit {

// Functions on rectangles (minimum corner and size).
struct RectExt {
    static engine::Vector2 GetExtents(const engine::Rect& rect);
    static engine::Vector2 RandomPoint(const engine::Rect& rect);  // x drawn first, then y
    // The point clamped into the rectangle, edges included.
    static engine::Vector2 FitInto(const engine::Rect& rect, const engine::Vector2& point);
    static float Distance(const engine::Rect& rect, const engine::Vector2& point);  // 0 inside
    // Same center; the size grows by `plus`.
    static engine::Rect Expanded(const engine::Rect& rect, const engine::Vector2& plus);
    // Same center; every edge moves out by `plus`.
    static engine::Rect Extended(const engine::Rect& rect, const engine::Vector2& plus);
};

} // namespace toolkit
