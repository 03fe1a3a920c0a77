#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace toolkit {

// Functions on integers and floats, written as calls on their first argument.
// Lerp, ILerp and IRLerp take the END of the range first: ILerp(maxDistance, distance, 0).
struct ValueExt {
    // Vectors
    static engine::Vector2 Vector2(float f);
    static engine::Vector3 Vector3(float f);

    // Tests
    static bool IsEven(int32_t n) { return (n & 1) == 0; }
    static bool IsOdd(int32_t n) { return (n & 1) != 0; }
    static bool IsZP(int32_t n) { return n >= 0; }
    static bool IsZP(float f) { return f >= 0.f; }
    static bool IsPos(int32_t n) { return n > 0; }
    static bool IsPos(float f) { return f > 0.f; }
    static bool IsInfinite(float f);
    static bool IsNaN(float f);

    // Arithmetic
    static float DTimed(float f);  // times the scaled frame time
    static int32_t Inc(int32_t n) { return n + 1; }
    static int32_t Dec(int32_t n) { return n - 1; }
    static float Half(float f) { return f * 0.5f; }
    static int32_t Abs(int32_t n);
    static float Abs(float f);
    static double Abs(double d);
    static float Pos(float f) { return f > 0.f ? f : 0.f; }
    static int32_t Sign(float f) { return f >= 0.f ? 1 : -1; }  // zero counts as positive
    static float Pow2(float f) { return f * f; }
    static float Pow(float f, float p);
    static float Sqrt(float f);
    static int32_t Clamp(int32_t n, int32_t min, int32_t max);
    static float Clamp(float f, float min, float max);
    static float Clamp01(float f);

    // Interpolation (end first)
    static float Lerp(float end, float value, float start = 0.f);
    static float Lerp(int32_t end, float value, int32_t start = 0);
    static float ILerp(float end, float value, float start = 0.f);
    static float ILerp(int32_t end, int32_t value, int32_t start = 0);
    static float IRLerp(float end, float value, float start = 0.f);
    static float IRLerp(int32_t end, int32_t value, int32_t start = 0);
    static float Inversed01(float f) { return 1.f - f; }
    static float InversedOne(float f) { return (1.f - f) + 1.f; }

    // Angles
    static float Degs(float f) { return f * engine::kRad2Deg; }
    static float Rads(float f) { return f * engine::kDeg2Rad; }
    static float NormalizedDegs(float f);  // [0, 360)

    // Rounding. The integer forms saturate at the integer limits; NaN gives 0.
    static float Ceil(float f);
    static float Floor(float f);
    static int32_t CeilInt(float f);
    static int32_t FloorInt(float f);
    static float VCeil(float f);  // away from zero
    static int32_t VCeilInt(float f);
    static float Round(float f);  // a half goes to the even neighbour
    static int32_t RoundInt(float f);
    static int32_t TruncInt(float f);  // towards zero

    // Random draws
    static float Random(float f);  // [0, f], both included
    static int32_t GetRandomInt(float f);
};

} // namespace toolkit
