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

namespace toolkit {

// The toolkit's free functions. Angles are in degrees; remainders are those of fmod,
// which keep the sign of the dividend.
struct Handy {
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

    // ---- Hierarchy searches -------------------------------------------------------------
    // `include` says whether the starting object itself takes part. A missing start (null,
    // or destroyed or being destroyed) finds nothing. Returned lists are new and belong to
    // the caller; the objects in them do not. A layer is an int32_t (0..31); a mask is a
    // uint32_t or LayerMask with bit n standing for layer n.
    static bool IsMissing(const engine::Object* obj) { return !obj || obj->IsDestroying() || !obj->IsAlive(); }

    // Descendants: depth first in pre-order (the parent, then each child followed by its
    // own descendants), inactive objects included
    static std::vector<engine::SceneObject*> GetChildren(engine::SceneObject* parent);
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, bool include = true);
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, std::string_view name,
                                                            bool include = true);
    // Keeps a string literal from turning into the include flag.
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, const char* name,
                                                            bool include = true);
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, int32_t layer,
                                                            bool include = true);
    static std::vector<engine::SceneObject*> GetAllChildren(engine::SceneObject* parent, uint32_t mask,
                                                            bool include = true);
    // The first T (or subclass) of each object of the matching GetAllChildren, in its order.
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, bool include = true);
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, std::string_view name, bool include = true);
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, const char* name, bool include = true);
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, int32_t layer, bool include = true);
    template <class T>
    static std::vector<T*> FindInHierarchy(engine::SceneObject* parent, uint32_t mask, bool include = true);
    // Breadth first: a T on a child beats one on a grandchild whatever the child order.
    // Stops at the first level holding one.
    template <class T>
    static T* FindFirstInHierarchy(engine::SceneObject* parent, bool include = true);

    // Ancestors. These allocate nothing: the beam runs them every frame.
    // From the start (with include) or its parent up to the root.
    template <class T>
    static T* FindFirstInAscending(engine::SceneObject* start, bool include = false);
    // True for the same object or an ancestor of start; false when either is missing.
    static bool CheckForParent(const engine::SceneObject* start, const engine::SceneObject* parentObj);
    // From start itself upwards: the first node with that name.
    static engine::Transform* FindFirstParent(engine::Transform* start, std::string_view name);
    // From start itself upwards: the first node meeting every criterion given (null name or
    // tag, no mask: not a criterion). Nothing at all when none is given.
    static engine::Transform* FindFirstParent(engine::Transform* start, const char* name = nullptr,
                                              const char* tag = nullptr,
                                              std::optional<engine::LayerMask> mask = std::nullopt);
    static engine::SceneObject* FindFirstParentObject(engine::SceneObject* start, std::string_view name);
    static engine::SceneObject* FindFirstParentObject(engine::SceneObject* start, const char* name = nullptr,
                                                      const char* tag = nullptr,
                                                      std::optional<engine::LayerMask> mask = std::nullopt);
    // From start itself to the root: the highest node whose layer matches, not the nearest.
    static engine::Transform* FindTopParent(engine::Transform* start, uint32_t mask);
    static engine::Transform* FindTopParent(engine::Transform* start, int32_t layer);
    static engine::SceneObject* FindTopParentObject(engine::SceneObject* start, uint32_t mask);
    static engine::SceneObject* FindTopParentObject(engine::SceneObject* start, int32_t layer);
    // ---- End of hierarchy searches ------------------------------------------------------

private:
    template <class T>
    static std::vector<T*> FirstComponents(const std::vector<engine::SceneObject*>& objects);
};

// ---- Hierarchy search templates

template <class T>
std::vector<T*> Handy::FirstComponents(const std::vector<engine::SceneObject*>& objects) {
    std::vector<T*> out;
    out.reserve(objects.size());
    for (engine::SceneObject* o : objects)
        if (T* t = o->GetComponent<T>()) out.push_back(t);
    return out;
}

template <class T>
std::vector<T*> Handy::FindInHierarchy(engine::SceneObject* parent, bool include) {
    return FirstComponents<T>(GetAllChildren(parent, include));
}

template <class T>
std::vector<T*> Handy::FindInHierarchy(engine::SceneObject* parent, std::string_view name, bool include) {
    return FirstComponents<T>(GetAllChildren(parent, name, include));
}

template <class T>
std::vector<T*> Handy::FindInHierarchy(engine::SceneObject* parent, const char* name, bool include) {
    return FirstComponents<T>(GetAllChildren(parent, name, include));
}

template <class T>
std::vector<T*> Handy::FindInHierarchy(engine::SceneObject* parent, int32_t layer, bool include) {
    return FirstComponents<T>(GetAllChildren(parent, layer, include));
}

template <class T>
std::vector<T*> Handy::FindInHierarchy(engine::SceneObject* parent, uint32_t mask, bool include) {
    return FirstComponents<T>(GetAllChildren(parent, mask, include));
}

template <class T>
T* Handy::FindFirstInHierarchy(engine::SceneObject* parent, bool include) {
    if (IsMissing(parent)) return nullptr;
    if (include)
        if (T* t = parent->GetComponent<T>()) return t;
    std::vector<engine::SceneObject*> level(parent->children().begin(), parent->children().end());
    std::vector<engine::SceneObject*> next;
    while (!level.empty()) {
        for (engine::SceneObject* o : level)
            if (T* t = o->GetComponent<T>()) return t;
        next.clear();
        for (engine::SceneObject* o : level) next.insert(next.end(), o->children().begin(), o->children().end());
        level.swap(next);
    }
    return nullptr;
}

template <class T>
T* Handy::FindFirstInAscending(engine::SceneObject* start, bool include) {
    if (IsMissing(start)) return nullptr;
    for (engine::SceneObject* o = include ? start : start->parent(); o; o = o->parent())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

} // namespace toolkit
