#pragma once
// How far a sphere swept along a segment passes from a collision shape, worked out in
// closed form where one exists. Bullet's contact test runs a full contact algorithm (EPA
// when deep) per candidate, and a sweep a time of impact (several GJK runs) per
// candidate; most candidates are plainly in or plainly out, which a closed form
// (spheres, boxes, capsules) or one GJK distance settles, and a candidate within a hair
// of the boundary is left to Bullet's own test, so the answer stays Bullet's. Shared by
// the scene queries and the physics step's sweep of fast bodies. Internal to the physics
// layer.
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btTransform.h>

#include <limits>
#include <optional>

class btCollisionShape;

namespace engine::physics_internal {

// A sphere of `radius` swept from a to b: a capsule, or a sphere when a == b.
struct Probe {
    btVector3 a, b;
    btScalar radius;
    btSphereShape sphere;
    Probe(const btVector3& from, const btVector3& to, btScalar r) : a(from), b(to), radius(r), sphere(r) {}
    Probe(const Probe&) = delete;
    bool isSphere() const { return a == b; }
    const btConvexShape& shape() const {
        if (isSphere()) return sphere;
        if (!capsule) capsule.emplace(radius, (b - a).length());
        return *capsule;
    }
    // The pose of shape(): the capsule's, or the sphere's.
    const btTransform& at() const {
        if (!pose) {
            pose.emplace(btMatrix3x3::getIdentity(), a);
            if (const btScalar length = (b - a).length(); length > 0.f) {
                // Bullet's capsule runs along y.
                btVector3 up(0, 1, 0), along = (b - a) / length;
                *pose = btTransform(shortestArcQuatNormalize2(up, along), (a + b) * 0.5f);
            }
        }
        return *pose;
    }

private:
    // Made when first asked for: most candidates are settled without them.
    mutable std::optional<btCapsuleShape> capsule;
    mutable std::optional<btTransform> pose;
};

inline constexpr double kOutOfReach = std::numeric_limits<double>::infinity();
inline constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// Bullet's time of impact calls a hit once the gap is below a millimetre.
inline constexpr double kImpactTolerance = 0.001;

// Whether a sphere of `radius` moving from `a` to `b` can come within reach of `shape`
// placed at `t`, and if so the earliest fraction of the path at which it may: the path
// must cross the shape's own box, grown by the radius and a slack. Never stricter than
// Bullet's time of impact (which stops a millimetre short), and far cheaper, so the
// narrow phase runs only for candidates it can hit. `entry` is 0 for shapes it cannot judge.
bool MayReach(const btCollisionShape* shape, const btTransform& t, const btVector3& a, const btVector3& b,
              btScalar radius, btScalar& entry);

// A convex shape's own box and a probe's ends, in the shape's frame: what MayReach and
// the closed forms start from, worked out once however many gaps are asked of it.
struct ShapeFrame {
    btVector3 lo, hi;  // the shape's box about its own origin
    btVector3 p, q;    // the probe's start and end
    ShapeFrame(const btCollisionShape* shape, const btTransform& t, const btVector3& a, const btVector3& b);
    // The same shape's, for a sphere resting at this one's start.
    ShapeFrame AtStart() const {
        ShapeFrame f = *this;
        f.q = p;
        return f;
    }
};

// MayReach for a convex shape whose frame is known.
bool ReachBox(const ShapeFrame& f, btScalar radius, btScalar& entry);

// Closest distance between segments p1-q1 and p2-q2, in double so long segments far
// from the origin keep their precision.
double SegmentDistance(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2);

// Closest distance between the segment p-q and the box of half extents `half` about the
// origin (both in the box's frame), in double as SegmentDistance; 0 when the segment
// enters the box. The squared distance along the segment is convex and quadratic
// between the points where the segment crosses a face's plane, so the least of each
// piece's own least value is the answer: a few products where GJK would iterate.
double SegmentBoxDistance(const btVector3& p, const btVector3& q, const btVector3& half);

// Surface to surface between the probe and a convex shape at `t` (negative inside);
// kUnknown where no quick answer is to be had.
double Gap(const btCollisionShape* shape, const btTransform& t, const Probe& probe);
// The same for a convex shape with the probe's ends already in its frame `f`.
double Gap(const btCollisionShape* shape, const btTransform& t, const Probe& probe, const ShapeFrame& f);

// How close to a boundary a gap must be to be left to Bullet: well above the rounding of
// either side, which grows with the distance from the origin.
double Band(const btTransform& t, const Probe& probe);

} // namespace engine::physics_internal
