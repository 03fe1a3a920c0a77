/*
 * Folds the scene's hierarchy and the frame count into one 64-bit number. The walk starts at the
 * world's roots and recurses through the children, feeding one running hash, so the order of
 * visits is part of the result.
 */
#include "engine/core/StateHash.h"

#include <cmath>
#include <cstring>

#include "engine/core/Time.h"
#include "engine/core/ObjectWorld.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    // Rounds to four decimals, so most smaller differences drop out: 1.00004 gives 10000 and
    // 1.00006 gives 10001.
    void Float(float f) { Int(std::llround(static_cast<double>(f) * 10000.0)); }
    void Vec(const Vector3& v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
};

void HashObject(Fnv& f, const SceneObject& o) {
    f.Bytes(o.name().data(), o.name().size());
    f.Int(o.layer());
    f.Int(o.activeSelf() ? 1 : 0);
    const Transform& t = o.transform();
    f.Vec(t.localPosition());
    Quaternion q = t.localRotation();
    if (q.w < 0.f) q = -q;  // q and -q are the same rotation
    f.Float(q.x);
    f.Float(q.y);
    f.Float(q.z);
    f.Float(q.w);
    f.Vec(t.localScale());
    // The count marks where a subtree ends; without it, a child of A and a sibling after A would
    // hash alike.
    f.Int(static_cast<int64_t>(o.children().size()));
    for (const SceneObject* c : o.children()) HashObject(f, *c);
}
} // namespace

uint64_t HashWorldState(const ObjectWorld& world) {
    Fnv f;
    f.Int(Time::frameCount());
    for (const SceneObject* r : world.RootObjects()) HashObject(f, *r);
    return f.h;
}

} // namespace engine
