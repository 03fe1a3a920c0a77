/*
 * Extends the colour interface with two named shader floats, split the same way: Main calls touch
 * the first material and Total calls touch all of them. The short names read from the first
 * material but write to every one.
 */
#pragma once
#include "toolkit/components/MeshColor.h"

namespace toolkit {

// MeshColor plus the two float values of the game's toon shader.
class ToonColor : public MeshColor {
public:
    // Both names go unchanged to the material's GetFloat and SetFloat, so they must match the
    // shader's property names exactly.
    static constexpr const char* kBrightness = "_Brightness";
    static constexpr const char* kIntensity = "_Intensity";

    // First material
    float MainBrightness();
    void SetMainBrightness(float value);
    float MainIntensity();
    void SetMainIntensity(float value);

    // Every material
    float Brightness() { return MainBrightness(); }
    // Levels out any differences between materials, which the getter cannot reveal since it looks
    // at the first one only.
    void SetBrightness(float value) { SetTotalBrightness(value); }
    float Intensity() { return MainIntensity(); }
    void SetIntensity(float value) { SetTotalIntensity(value); }
    void SetTotalBrightness(float value);
    void SetTotalIntensity(float value);

private:
    float MainFloat(const char* name);
    void SetMainFloat(const char* name, float value);
    void SetTotalFloat(const char* name, float value);
};

} // namespace toolkit
