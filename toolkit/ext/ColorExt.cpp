/*
 * Converts colors between RGB and HSB so that a blend can work on hue, saturation and brightness
 * and then convert back. GetHSB drops alpha and FromHSB returns alpha 1, so a caller that needs
 * the old alpha must reapply it, for instance through WithAlpha.
 */
#include "toolkit/ext/ColorExt.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

engine::Color ColorExt::WithAlpha(const engine::Color& color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

ColorHSB ColorExt::GetHSB(const engine::Color& c) {
    // The dominant channel gives the sector offset; the other two, in circle order, the position in it.
    float offset = 0.f, dominant = c.r, one = c.g, two = c.b;
    if (c.b > c.g && c.b > c.r) {
        offset = 4.f, dominant = c.b, one = c.r, two = c.g;
    } else if (c.g > c.r) {
        offset = 2.f, dominant = c.g, one = c.b, two = c.r;
    }
    // Black leaves here, before the division by dominant.
    if (dominant == 0.f) return {0.f, 0.f, 0.f};
    const float diff = dominant - std::min(one, two);
    const float sat = diff != 0.f ? diff / dominant : 0.f;
    float hue = (offset + (diff != 0.f ? (one - two) / diff : 0.f)) / 6.f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, which wraps to about
    // 0.917.
    if (hue < 0.f) hue += 1.f;
    if (hue >= 1.f) hue -= 1.f;
    return {hue, sat, dominant};
}

engine::Color ColorExt::FromHSB(const ColorHSB& hsb) {
    const float s = hsb.Sat, v = hsb.Br;
    if (s == 0.f) return {v, v, v, 1.f};
    if (v == 0.f) return {0.f, 0.f, 0.f, 1.f};
    float h6 = hsb.Hue * 6.f;
    if (!std::isfinite(h6)) h6 = 0.f;
    const float sectorStart = std::floor(h6);
    const float t = h6 - sectorStart;
    // Reducing before the cast keeps a huge hue within int range. Hue -0.25 gives sector -2, then
    // 4.
    int sector = static_cast<int>(std::fmod(sectorStart, 6.f));
    if (sector < 0) sector += 6;
    const float p = v * (1.f - s);
    const float q = v * (1.f - s * t);
    const float u = v * (1.f - s * (1.f - t));
    switch (sector) {
        case 0: return {v, u, p, 1.f};
        case 1: return {q, v, p, 1.f};
        case 2: return {p, v, u, 1.f};
        case 3: return {p, q, v, 1.f};
        case 4: return {u, p, v, 1.f};
        default: return {v, p, q, 1.f};
    }
}

} // namespace toolkit
