/*
 * Converts between the two unit systems by plain scaling, and to RGB through ColorExt, which takes
 * normal values. Human values of 180, 50, 100 become 0.5, 0.5, 1.
 */
#include "toolkit/core/ColorHSB.h"

#include "toolkit/ext/ColorExt.h"

namespace toolkit {

ColorHSB ColorHSB::GetColorValues() const { return {Hue / 360.f, Sat / 100.f, Br / 100.f}; }
ColorHSB ColorHSB::GetHumanValues() const { return {Hue * 360.f, Sat * 100.f, Br * 100.f}; }

engine::Color ColorHSB::GetColorOnHumanValues() const { return GetColorValues().GetColorOnNormalValues(); }
engine::Color ColorHSB::GetColorOnNormalValues() const { return ColorExt::FromHSB(*this); }

// Sums are neither wrapped nor clamped; BlendHSB does that before converting.
ColorHSB operator+(const ColorHSB& a, const ColorHSB& b) { return {a.Hue + b.Hue, a.Sat + b.Sat, a.Br + b.Br}; }

} // namespace toolkit
