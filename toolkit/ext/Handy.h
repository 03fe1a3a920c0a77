#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "toolkit/core/Circle.h"
#include "toolkit/core/GridPosition.h"
#include "toolkit/core/RangeF.h"
#include "toolkit/core/RangeI.h"
#include "toolkit/ext/Hierarchy.h"

namespace toolkit {

// The toolkit's free functions, the hierarchy searches (Hierarchy) among them. Angles
// are in degrees; remainders are those of fmod, which keep the sign of the dividend.
struct Handy : Hierarchy {
    // Angles
    static float NormalizedAngle(float d);  // [0, 360)
    static engine::Vector2 NormalizedAngles(const engine::Vector2& v);
    static engine::Vector3 NormalizedAngles(const engine::Vector3& v);
    static float CircularAngle(float d);  // (-360, 360)
    static float ArcedAngle(float d);     // (-180, 180]
    static engine::Vector2 ArcedAngles(const engine::Vector2& v);
    static engine::Vector3 ArcedAngles(const engine::Vector3& v);
    // A clockwise angle from the forward axis as a counter-clockwise one from the x axis
    // (90 - d in [0, 360)); its own inverse.
    static float RepresentedAngle(float d);

    // 2D geometry
    static engine::Vector2 MakeVector2(const engine::Vector2& center, float radius, float degrees);
    static engine::Vector2 MakeVector2(float length, float degrees);
    static engine::Vector2 RepresentPoint(const engine::Vector3& point);  // (x, z)
    static engine::Vector3 RepresentPoint(const engine::Vector2& point);  // (x, 0, y)
    static engine::Rect MakeRectByCenter(const engine::Vector2& center, const engine::Vector2& extents);
    static engine::Rect MakeSizedRectByCenter(const engine::Vector2& center, const engine::Vector2& size);
    static engine::Rect MakeRectByExtremes(const engine::Vector2& min, const engine::Vector2& max);
    static float Hypotenuse(float a, float b);
    static float Delta(float a, float b);
    template <class T>
    static void Swap(T& a, T& b) {
        std::swap(a, b);
    }
    // The circle through three points; none when they are (nearly) on one line.
    static std::optional<Circle> FindCircle(const engine::Vector2& p1, const engine::Vector2& p2,
                                            const engine::Vector2& p3);

    // Interpolation. Lerp clamps t to [0, 1]. The inverse forms give 0 for an empty range;
    // integer ends are converted to float first.
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    static float InverseLerp(const RangeI& range, float cur);
    static float InverseLerp(const RangeF& range, float cur);
    static float InverseLerp(float min, float max, float cur);
    static float InverseLerp(int32_t min, int32_t max, float cur);
    static float InverseLerpUnclamped(const RangeI& range, float cur);
    static float InverseLerpUnclamped(const RangeF& range, float cur);
    static float InverseLerpUnclamped(float min, float max, float cur);
    static float InverseLerpUnclamped(int32_t min, int32_t max, float cur);

    // Eased interpolation: steep at first, flat towards nlerp = 1.
    static float NlerpLite(float startVal, float endVal, float nlerp);
    static float NlerpMedium(float startVal, float endVal, float nlerp);
    static float NlerpHard(float startVal, float endVal, float nlerp);

    // Random draws from engine::Random, in the order documented for each.
    static bool RandomBool();
    static bool GetRandom(float percent);  // a draw in [0, 100] is at most percent
    static int32_t RandomSign();
    static float RandomDegrees();
    // x is drawn first, then y.
    static engine::Vector2 RandomSquarePoint(const engine::Vector2& extents);
    static engine::Vector2 RandomSquarePoint(const engine::Vector2& center, const engine::Vector2& extents);
    // The angle is drawn first, then the distance; points gather towards the center.
    static engine::Vector2 RandomCirclePoint(float radius);
    static engine::Vector2 RandomCirclePoint(const engine::Vector2& center, float radius);
    // min(nums, count) distinct indexes of [0, count), in the order drawn.
    static std::vector<int32_t> GetRandomIndexes(int32_t count, int32_t nums);
    // The integer part, plus 1 with a chance of the fraction in whole percent (never for
    // negative numbers).
    static int32_t ExtractIntRandomly(float number);

    // Grids (row-major)
    static int32_t GridNumber(const GridPosition& gridPos, int32_t maxColumns);
    static int32_t GridNumber(int32_t row, int32_t column, int32_t maxColumns);
};

} // namespace toolkit
