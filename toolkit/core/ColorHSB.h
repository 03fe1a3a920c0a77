#pragma once
#include "engine/core/Math.h"

namespace toolkit {

// Hue, saturation, brightness. Normal values lie in [0, 1] (hue a fraction of a turn);
// human values are hue in degrees and saturation and brightness in percent.
struct ColorHSB {
    ColorHSB() = default;
    ColorHSB(float h, float s, float b) : Hue(h), Sat(s), Br(b) {}

    template <class V>
    void Fields(V& v) {
        v("Hue", Hue);
        v("Sat", Sat);
        v("Br", Br);
    }

    static ColorHSB Zero() { return {}; }
    engine::Vector3 Vector3() const { return {Hue, Sat, Br}; }

    // Conversions
    ColorHSB GetColorValues() const;  // human to normal
    ColorHSB GetHumanValues() const;  // normal to human
    engine::Color GetColorOnHumanValues() const;
    engine::Color GetColorOnNormalValues() const;

    bool operator==(const ColorHSB&) const = default;

    float Hue = 0.f;
    float Sat = 0.f;
    float Br = 0.f;
};

ColorHSB operator+(const ColorHSB& a, const ColorHSB& b);

} // namespace toolkit
