#include "engine/physics/Physics.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Casts reach no further than this, so Bullet's fractions stay precise.
constexpr float kFarDistance = 1e4f;

struct Hit {
    Collider* collider;
    float fraction;
    btVector3 point;
    btVector3 normal;
};

// A cast from `origin` along `direction` for `maxDistance`; false when it is empty.
bool CastRange(const Vector3& direction, float& maxDistance, Vector3& unit) {
    unit = SafeNormalize(direction);
    if (unit == Vector3(0.f) || !(maxDistance >= 0.f)) return false;
    maxDistance = std::min(maxDistance, kFarDistance);
    return true;
}

PhysicsWorld* SyncedWorld() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w) w->SyncTopology();
    return w;
}

btVector3 WorldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
    const btVector3 w = inWorld ? n : o->getWorldTransform().getBasis() * n;
    return w.fuzzyZero() ? w : w.normalized();
}

// Every hit along a ray: Bullet reports each convex collider it crosses, and the
// fraction is left at 1 so none is pruned.
struct RayCollector : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    std::vector<Hit>& hits;
    btVector3 from, to;
    RayCollector(uint32_t m, bool t, std::vector<Hit>& out, const btVector3& f, const btVector3& e)
        : mask(m), triggers(t), hits(out), from(f), to(e) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsBackend::MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsBackend::ColliderOf(r.m_collisionObject, child);
        if (c && PhysicsWorld::Hittable(*c, mask, triggers)) {
            m_collisionObject = r.m_collisionObject;
            hits.push_back({c, r.m_hitFraction, from.lerp(to, r.m_hitFraction),
                            WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace)});
        }
        return m_closestHitFraction;
    }
};

// Whether a sphere of `radius` moving from `a` to `b` can come within reach of `shape`
// placed at `t`, and if so the earliest fraction of the path at which it may: the path
// must cross the shape's own box, grown by the radius and a slack. Never stricter than
// Bullet's time of impact (which stops a millimetre short), and far cheaper, so the
// narrow phase runs only for candidates it can hit. `entry` is 0 for shapes it cannot judge.
constexpr btScalar kReachSlack = 0.01f;

bool MayReach(const btCollisionShape* shape, const btTransform& t, const btVector3& a, const btVector3& b,
              btScalar radius, btScalar& entry) {
    entry = 0.f;
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        bool any = false;
        btScalar first = 1.f;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            btScalar e;
            if (MayReach(compound->getChildShape(i), t * compound->getChildTransform(i), a, b, radius, e)) {
                any = true;
                first = std::min(first, e);
            }
        }
        entry = first;
        return any;
    }
    if (!shape->isConvex()) return true;
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    // The slack also covers rounding in the shape's frame far from the origin.
    const btVector3 p = t.invXform(a), q = t.invXform(b), d = q - p;
    const btScalar grow = radius + kReachSlack + 1e-5f * (std::abs(p.x()) + std::abs(p.y()) + std::abs(p.z()) + d.length());
    lo -= btVector3(grow, grow, grow);
    hi += btVector3(grow, grow, grow);
    btScalar t0 = 0.f, t1 = 1.f;
    for (int k = 0; k < 3; ++k) {
        if (d[k] == 0.f) {
            if (p[k] < lo[k] || p[k] > hi[k]) return false;
            continue;
        }
        const btScalar inv = 1.f / d[k];
        btScalar ta = (lo[k] - p[k]) * inv, tb = (hi[k] - p[k]) * inv;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    entry = t0;
    return true;
}

// A candidate of a sweep, with the earliest fraction of the path at which it may be hit.
struct Candidate {
    btCollisionObject* object;
    btScalar entry;
};

// Hits of a sphere sweep from `from` to `to`, in Bullet's order. With `candidates`, the
// candidates the sweep can reach are listed there instead of being tested.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    bool triggers;
    std::vector<Hit>& hits;
    btVector3 from, to;
    btScalar radius;
    std::vector<Candidate>* candidates;
    SweepCollector(uint32_t m, bool t, std::vector<Hit>& out, const btVector3& f, const btVector3& e, btScalar r,
                   std::vector<Candidate>* list = nullptr)
        : mask(m), triggers(t), hits(out), from(f), to(e), radius(r), candidates(list) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!PhysicsBackend::MayHit(o, mask, triggers)) return false;
        btScalar entry;
        if (!MayReach(o->getCollisionShape(), o->getWorldTransform(), from, to, radius, entry)) return false;
        if (!candidates) return true;
        candidates->push_back({o, entry});
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsBackend::ColliderOf(r.m_hitCollisionObject, child);
        if (c && PhysicsWorld::Hittable(*c, mask, triggers))
            hits.push_back({c, r.m_hitFraction, r.m_hitPointLocal,
                            WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace)});
        return m_closestHitFraction;
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    uint32_t mask;
    bool triggers;
    std::vector<Collider*>& found;
    OverlapCollector(const btCollisionObject* p, uint32_t m, bool t, std::vector<Collider*>& out)
        : probe(p), mask(m), triggers(t), found(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsBackend::MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.f) return 0.f;
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsBackend::ColliderOf(other, probeFirst ? index1 : index0);
        if (c && PhysicsWorld::Hittable(*c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0.f;
    }
};

void CollectRay(PhysicsWorld& w, const Vector3& origin, const Vector3& unit, float distance, uint32_t mask,
                bool triggers, std::vector<Hit>& hits) {
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * distance);
    RayCollector collector(mask, triggers, hits, from, to);
    PhysicsBackend::World(w).rayTest(from, to, collector);
}

void CollectSweep(PhysicsWorld& w, const Vector3& origin, float radius, const Vector3& unit, float distance,
                  uint32_t mask, bool triggers, std::vector<Hit>& hits) {
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * distance));
    SweepCollector collector(mask, triggers, hits, from.getOrigin(), to.getOrigin(), radius);
    PhysicsBackend::World(w).convexSweepTest(&sphere, from, to, collector, 0.f);
}

// The first hit past the start of a sphere sweep, as the first of the nearest in
// Bullet's order of all hits. Candidates are tested from the nearest reachable on, and
// those that cannot come before the best so far are never tested.
const Hit* NearestSweep(PhysicsWorld& w, const Vector3& origin, float radius, const Vector3& unit, float distance,
                        uint32_t mask, bool triggers, std::vector<Hit>& hits) {
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * distance));
    std::vector<Candidate> candidates;
    SweepCollector lister(mask, triggers, hits, from.getOrigin(), to.getOrigin(), radius, &candidates);
    PhysicsBackend::World(w).convexSweepTest(&sphere, from, to, lister, 0.f);
    std::vector<size_t> order(candidates.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return candidates[x].entry < candidates[y].entry; });
    SweepCollector collector(mask, triggers, hits, from.getOrigin(), to.getOrigin(), radius);
    std::optional<size_t> best, bestRank;  // index in hits, place in Bullet's order
    for (size_t i : order) {
        const Candidate& c = candidates[i];
        if (best && c.entry > hits[*best].fraction) break;
        const size_t first = hits.size();
        btCollisionWorld::objectQuerySingle(&sphere, from, to, c.object, c.object->getCollisionShape(),
                                            c.object->getWorldTransform(), collector, 0.f);
        for (size_t h = first; h < hits.size(); ++h) {
            if (hits[h].fraction <= 0.f) continue;
            const float bestFraction = best ? hits[*best].fraction : 0.f;
            if (!best || hits[h].fraction < bestFraction || (hits[h].fraction == bestFraction && i < *bestRank)) {
                best = h;
                bestRank = i;
            }
        }
    }
    return best ? &hits[*best] : nullptr;
}

void CollectOverlaps(PhysicsWorld& w, const Vector3& center, float radius, uint32_t mask, bool triggers,
                     std::vector<Collider*>& found) {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector collector(&probe, mask, triggers, found);
    PhysicsBackend::World(w).contactTest(&probe, collector);
}

// ---------------------------------------------------------------------------------
// Quick answers. Bullet's contact test runs a full contact algorithm (EPA when deep) per
// candidate, and a sweep a time of impact (several GJK runs) per candidate. When only
// the set of colliders is wanted, most candidates are plainly in or plainly out, which
// a closed form (spheres, capsules) or one GJK distance settles; a candidate within a
// hair of the boundary goes to Bullet's own test, so the answer stays Bullet's.

// A sphere of `radius` swept from a to b: a capsule, or a sphere when a == b.
struct Probe {
    btVector3 a, b;
    btScalar radius;
    btSphereShape sphere;
    btTransform at;  // of the capsule, or the sphere's
    Probe(const btVector3& from, const btVector3& to, btScalar r)
        : a(from), b(to), radius(r), sphere(r), at(btMatrix3x3::getIdentity(), a) {
        if (const btScalar length = (b - a).length(); length > 0.f) {
            // Bullet's capsule runs along y.
            btVector3 up(0, 1, 0), along = (b - a) / length;
            at = btTransform(shortestArcQuatNormalize2(up, along), (a + b) * 0.5f);
        }
    }
    Probe(const Probe&) = delete;
    bool isSphere() const { return a == b; }
    const btConvexShape& shape() const {
        if (isSphere()) return sphere;
        if (!capsule) capsule.emplace(radius, (b - a).length());
        return *capsule;
    }

private:
    // Made when first asked for: most candidates are settled without it.
    mutable std::optional<btCapsuleShape> capsule;
};

constexpr double kOutOfReach = std::numeric_limits<double>::infinity();
constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// Closest distance between segments p1-q1 and p2-q2, in double so long segments far
// from the origin keep their precision.
double SegmentDistance(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    const glm::dvec3 P1(p1.x(), p1.y(), p1.z()), P2(p2.x(), p2.y(), p2.z());
    const glm::dvec3 d1 = glm::dvec3(q1.x(), q1.y(), q1.z()) - P1, d2 = glm::dvec3(q2.x(), q2.y(), q2.z()) - P2;
    const glm::dvec3 r = P1 - P2;
    const double a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr double kTiny = 1e-18;
    double s = 0.0, t = 0.0;
    if (a <= kTiny && e <= kTiny) return glm::length(r);
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = glm::dot(d1, d2), denom = a * e - b * b;
            s = denom > 0.0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0.0) {
                t = 0.0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1.0) {
                t = 1.0;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return glm::length(P1 + d1 * s - (P2 + d2 * t));
}

// Closest distance between the segment p-q and the box of half extents `half` about the
// origin (both in the box's frame), in double as SegmentDistance; 0 when the segment
// enters the box. The squared distance along the segment is convex and quadratic
// between the points where the segment crosses a face's plane, so the least of each
// piece's own least value is the answer: a few products where GJK would iterate.
double SegmentBoxDistance(const btVector3& p, const btVector3& q, const btVector3& half) {
    const glm::dvec3 P(p.x(), p.y(), p.z()), D = glm::dvec3(q.x(), q.y(), q.z()) - P;
    const glm::dvec3 H(half.x(), half.y(), half.z());
    // The cuts in increasing order, kept so as each comes.
    double cuts[8] = {0.0};
    int n = 1;
    for (int k = 0; k < 3; ++k) {
        if (D[k] == 0.0) continue;
        for (const double side : {-H[k], H[k]})
            if (double c = (side - P[k]) / D[k]; c > 0.0 && c < 1.0) {
                int i = n++;
                for (; cuts[i - 1] > c; --i) cuts[i] = cuts[i - 1];
                cuts[i] = c;
            }
    }
    cuts[n++] = 1.0;
    auto distance2 = [&](double s) {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double out = std::max(std::abs(P[k] + s * D[k]) - H[k], 0.0);
            sum += out * out;
        }
        return sum;
    };
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i + 1 < n; ++i) {
        const double lo = cuts[i], hi = cuts[i + 1], mid = 0.5 * (lo + hi);
        // Within the piece each axis is inside its slab or beyond one face throughout.
        double dd = 0.0, de = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double x = P[k] + mid * D[k];
            if (x > H[k] || x < -H[k]) {
                const double e = P[k] - (x > H[k] ? H[k] : -H[k]);
                dd += D[k] * D[k];
                de += D[k] * e;
            }
        }
        best = std::min(best, distance2(dd > 0.0 ? std::clamp(-de / dd, lo, hi) : lo));
    }
    return std::sqrt(best);
}

// Surface to surface between the probe and a convex shape at `t` (negative inside);
// kUnknown where no quick answer is to be had.
double Gap(const btCollisionShape* shape, const btTransform& t, const Probe& probe) {
    btScalar entry;
    if (!MayReach(shape, t, probe.a, probe.b, probe.radius, entry)) return kOutOfReach;
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btVector3& c = t.getOrigin();
            return SegmentDistance(probe.a, probe.b, c, c) - probe.radius -
                   static_cast<const btSphereShape*>(shape)->getRadius();
        }
        case BOX_SHAPE_PROXYTYPE: {
            // Bullet's box is its inner box grown by the margin all round.
            const auto* box = static_cast<const btBoxShape*>(shape);
            const btVector3 p = t.invXform(probe.a), half = box->getHalfExtentsWithoutMargin();
            if (!probe.isSphere()) {
                const double d = SegmentBoxDistance(p, t.invXform(probe.b), half);
                if (d <= 0.0) return -kOutOfReach;
                return d - probe.radius - box->getMargin();
            }
            const btVector3 out(std::max(std::abs(p.x()) - half.x(), 0.f), std::max(std::abs(p.y()) - half.y(), 0.f),
                                std::max(std::abs(p.z()) - half.z(), 0.f));
            if (out.isZero()) return -kOutOfReach;
            return static_cast<double>(out.length()) - probe.radius - box->getMargin();
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            btVector3 half(0, 0, 0);
            half[capsule->getUpAxis()] = capsule->getHalfHeight();
            return SegmentDistance(probe.a, probe.b, t(half), t(-half)) - probe.radius - capsule->getRadius();
        }
        default:
            break;
    }
    if (!shape->isConvex()) return kUnknown;
    // GJK between the shapes' cores; the margins (all of the probe) are the rest.
    const auto* convex = static_cast<const btConvexShape*>(shape);
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(&probe.shape(), probe.at, convex, t, t.getOrigin() - probe.at.getOrigin(), r))
        return r.status == btGjkEpaSolver2::sResults::Penetrating ? -kOutOfReach : kUnknown;
    return static_cast<double>(r.distance) - probe.radius - convex->getMargin();
}

// How close to a boundary a gap must be to be left to Bullet: well above the rounding of
// either side, which grows with the distance from the origin.
double Band(const btTransform& t, const Probe& probe) {
    const btVector3 far = t.getOrigin().absolute() + probe.a.absolute() + (probe.b - probe.a).absolute();
    return 5e-3 + 1e-5 * static_cast<double>(far.x() + far.y() + far.z());
}

// Bullet's own contact test of the probe against `o`, as OverlapSphere runs it.
void ExactContact(btCollisionWorld& world, const Probe& probe, btCollisionObject* o, uint32_t mask, bool triggers,
                  std::vector<Collider*>& found) {
    btCollisionObject object;
    object.setCollisionShape(const_cast<btConvexShape*>(&probe.shape()));
    object.setWorldTransform(probe.at);
    OverlapCollector collector(&object, mask, triggers, found);
    world.contactPairTest(&object, o, collector);
}

enum class Verdict { No, Yes, Unsure };

// Walks the broadphase for the probe (as a sphere sweep would, or as a contact test of
// a plain sphere) and asks judge(shape, transform) about each hittable collider of each
// candidate. A candidate with any Unsure collider goes whole to exact(object), which
// adds what Bullet finds; otherwise its Yes colliders are added. With `firstOnly` the
// rest of the walk is skipped once something is found.
template <class Judge, class Exact>
struct ProbeWalk : btBroadphaseRayCallback {
    uint32_t mask;
    bool triggers;
    bool firstOnly;
    std::vector<Collider*>& found;
    Judge judge;
    Exact exact;
    ProbeWalk(uint32_t m, bool t, bool first, std::vector<Collider*>& out, Judge j, Exact e)
        : mask(m), triggers(t), firstOnly(first), found(out), judge(j), exact(e) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (firstOnly && !found.empty()) return true;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!PhysicsBackend::MayHit(o, mask, triggers)) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        const btTransform& at = o->getWorldTransform();
        const size_t before = found.size();
        bool unsure = false;
        auto one = [&](const btCollisionShape* s, const btTransform& t, int child) {
            if (unsure) return;
            Collider* c = PhysicsBackend::ColliderOf(o, child);
            if (!c || !PhysicsWorld::Hittable(*c, mask, triggers)) return;
            const Verdict v = judge(s, t);
            if (v == Verdict::Unsure) unsure = true;
            else if (v == Verdict::Yes && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        };
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                one(compound->getChildShape(i), at * compound->getChildTransform(i), i);
        } else {
            one(shape, at, -1);
        }
        if (unsure) {
            found.resize(before);
            exact(o);
        }
        return true;
    }
};

template <class Judge, class Exact>
void Walk(PhysicsWorld& w, const Probe& probe, uint32_t mask, bool triggers, bool firstOnly,
          std::vector<Collider*>& found, Judge judge, Exact exact) {
    ProbeWalk<Judge, Exact> walk(mask, triggers, firstOnly, found, judge, exact);
    btBroadphaseInterface& broadphase = *PhysicsBackend::World(w).getBroadphase();
    const btVector3 axis = probe.b - probe.a;
    const btScalar length = axis.length();
    if (length <= 0.f) {
        // The candidates of a contact test of the sphere.
        btVector3 lo, hi;
        probe.sphere.getAabb(probe.at, lo, hi);
        broadphase.aabbTest(lo, hi, walk);
        return;
    }
    // The candidates of a sphere sweep: leaves the segment passes within `radius` of.
    const btVector3 along = axis / length;
    for (int k = 0; k < 3; ++k) {
        walk.m_rayDirectionInverse[k] = along[k] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / along[k];
        walk.m_signs[k] = walk.m_rayDirectionInverse[k] < 0.f;
    }
    walk.m_lambda_max = along.dot(axis);
    const btVector3 r(probe.radius, probe.radius, probe.radius);
    broadphase.rayTest(probe.a, probe.b, walk, -r, r);
}

// Whether anything of `mask` touches the sphere: OverlapSphere's answer.
bool AnyOverlap(PhysicsWorld& w, const Vector3& center, float radius, uint32_t mask, bool triggers) {
    const Probe probe(ToBt(center), ToBt(center), radius);
    std::vector<Collider*> found;
    Walk(
        w, probe, mask, triggers, true, found,
        [&](const btCollisionShape* s, const btTransform& t) {
            const double gap = Gap(s, t, probe), band = Band(t, probe);
            if (gap > band) return Verdict::No;
            if (gap < -band) return Verdict::Yes;
            return Verdict::Unsure;
        },
        [&](btCollisionObject* o) { ExactContact(PhysicsBackend::World(w), probe, o, mask, triggers, found); });
    return !found.empty();
}

// The colliders SphereCastAll reports for the sweep from `from` to `to`: those the
// sphere touches at its start, and those its time of impact reaches past the start.
// Bullet's time of impact calls a hit once the gap is below a millimetre, so a collider
// passed that close counts; the band about each boundary leaves the close calls to
// Bullet's own sweep.
constexpr double kImpactTolerance = 0.001;

void SweptColliders(PhysicsWorld& w, const btVector3& from, const btVector3& to, float radius, uint32_t mask,
                    bool triggers, std::vector<Collider*>& found) {
    const Probe path(from, to, radius), start(from, from, radius);
    btSphereShape sphere(radius);
    const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    Walk(
        w, path, mask, triggers, false, found,
        [&](const btCollisionShape* s, const btTransform& t) {
            const double band = Band(t, path);
            const double along = Gap(s, t, path);
            if (along > kImpactTolerance + band) return Verdict::No;
            const double atStart = Gap(s, t, start);
            if (atStart < -band) return Verdict::Yes;
            if (atStart > kImpactTolerance + band && along < kImpactTolerance - band) return Verdict::Yes;
            return Verdict::Unsure;  // includes unknown gaps
        },
        [&](btCollisionObject* o) {
            // What SphereCastAll itself does for this candidate.
            std::vector<Hit> hits;
            SweepCollector sweep(mask, triggers, hits, from, to, radius);
            btCollisionWorld::objectQuerySingle(&sphere, fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(),
                                                sweep, 0.f);
            for (const Hit& h : hits)
                if (h.fraction > 0.f && std::find(found.begin(), found.end(), h.collider) == found.end())
                    found.push_back(h.collider);
            ExactContact(PhysicsBackend::World(w), start, o, mask, triggers, found);
        });
}

RaycastHit ToHit(const Hit& h, float distance) {
    RaycastHit out;
    out.point = ToGlm(h.point);
    out.normal = ToGlm(h.normal);
    out.distance = h.fraction * distance;
    out.collider = h.collider;
    return out;
}

const Hit* Nearest(const std::vector<Hit>& hits, bool skipStart) {
    const Hit* best = nullptr;
    for (const Hit& h : hits) {
        if (skipStart && h.fraction <= 0.f) continue;
        if (!best || h.fraction < best->fraction) best = &h;
    }
    return best;
}

std::vector<RaycastHit> Sorted(const std::vector<Hit>& hits, float distance, const Vector3& origin, const Vector3& unit) {
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) {
        RaycastHit r = ToHit(h, distance);
        if (h.fraction <= 0.f) {
            r.point = origin;
            r.normal = -unit;
            r.distance = 0.f;
        }
        out.push_back(r);
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------
// Rays and lines

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      RaycastHit* hit, QueryTriggerInteraction triggers) {
    Vector3 unit;
    PhysicsWorld* w = SyncedWorld();
    if (!w || !CastRange(direction, maxDistance, unit)) return false;
    std::vector<Hit> hits;
    CollectRay(*w, origin, unit, maxDistance, mask, triggers == QueryTriggerInteraction::Collide, hits);
    const Hit* best = Nearest(hits, true);
    if (!best) return false;
    if (hit) *hit = ToHit(*best, maxDistance);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    PhysicsWorld* w = SyncedWorld();
    if (!w || !CastRange(direction, maxDistance, unit)) return {};
    std::vector<Hit> hits;
    CollectRay(*w, origin, unit, maxDistance, mask, triggers == QueryTriggerInteraction::Collide, hits);
    std::erase_if(hits, [](const Hit& h) { return h.fraction <= 0.f; });
    return Sorted(hits, maxDistance, origin, unit);
}

bool Physics::Linecast(const Vector3& from, const Vector3& to, LayerMask mask, RaycastHit* hit,
                       QueryTriggerInteraction triggers) {
    const Vector3 d = to - from;
    return Raycast(from, d, glm::length(d), mask, hit, triggers);
}

// ---------------------------------------------------------------------------------
// Sphere sweeps

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    PhysicsWorld* w = SyncedWorld();
    if (!w || !(radius >= 0.f) || !CastRange(direction, maxDistance, unit) || maxDistance <= 0.f) return false;
    std::vector<Hit> hits;
    const Hit* best =
        NearestSweep(*w, origin, radius, unit, maxDistance, mask, triggers == QueryTriggerInteraction::Collide, hits);
    if (!best) return false;
    if (hit) *hit = ToHit(*best, maxDistance);
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    PhysicsWorld* w = SyncedWorld();
    if (!w || !(radius >= 0.f) || !CastRange(direction, maxDistance, unit) || maxDistance <= 0.f) return {};
    const bool withTriggers = triggers == QueryTriggerInteraction::Collide;
    // Bullet's sweep skips what the sphere already touches at its start.
    std::vector<Collider*> atStart;
    CollectOverlaps(*w, origin, radius, mask, withTriggers, atStart);
    std::vector<Hit> hits;
    CollectSweep(*w, origin, radius, unit, maxDistance, mask, withTriggers, hits);
    std::erase_if(hits, [&](const Hit& h) {
        return h.fraction <= 0.f || std::find(atStart.begin(), atStart.end(), h.collider) != atStart.end();
    });
    for (Collider* c : atStart) hits.push_back({c, 0.f, btVector3(0, 0, 0), btVector3(0, 0, 0)});
    return Sorted(hits, maxDistance, origin, unit);
}

std::vector<Collider*> Physics::SphereCastAllColliders(const Vector3& origin, float radius, const Vector3& direction,
                                                      float maxDistance, LayerMask mask,
                                                      QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    Vector3 unit;
    PhysicsWorld* w = SyncedWorld();
    if (!w || !(radius >= 0.f) || !CastRange(direction, maxDistance, unit) || maxDistance <= 0.f) return found;
    SweptColliders(*w, ToBt(origin), ToBt(origin + unit * maxDistance), radius, mask,
                   triggers == QueryTriggerInteraction::Collide, found);
    return found;
}

// ---------------------------------------------------------------------------------
// Overlaps

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    PhysicsWorld* w = SyncedWorld();
    if (!w || !(radius >= 0.f)) return found;
    CollectOverlaps(*w, center, radius, mask, triggers == QueryTriggerInteraction::Collide, found);
    return found;
}

bool Physics::CheckSphere(const Vector3& center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = SyncedWorld();
    if (!w || !(radius >= 0.f)) return false;
    return AnyOverlap(*w, center, radius, mask, triggers == QueryTriggerInteraction::Collide);
}

// ---------------------------------------------------------------------------------
// Settings

Vector3 Physics::gravity() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) return w->gravity();
    return ProjectSettings::Get().gravity;
}

void Physics::SetGravity(const Vector3& g) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

} // namespace engine
