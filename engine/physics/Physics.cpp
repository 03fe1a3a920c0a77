/*
 * Answers ray, sphere sweep and overlap queries by running Bullet's world tests and turning the
 * results back into colliders and hit records. A query first takes the current world with its
 * pending changes applied, then checks its direction, distance or radius, and reports nothing when
 * one of these fails. The collector structs pick the objects and colliders that Bullet tests, and
 * gather hits as fractions of the cast, which are scaled to distances only at the end. Two
 * queries, CheckSphere and SphereCastAllColliders, judge shapes by their gap to the probe and hand
 * the close calls back to Bullet.
 */
#include "engine/physics/Physics.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SweptGap.h"
#include "engine/physics/TreeWalk.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;
using physics_internal::Band;
using physics_internal::Gap;
using physics_internal::kImpactTolerance;
using physics_internal::MayReach;
using physics_internal::Probe;
using physics_internal::ShapeFrame;

namespace {

// Casts reach no further than this, so Bullet's fractions stay precise.
constexpr float kFarDistance = 1e4f;

// One collider met by a cast, in world space. The fraction runs from 0 at the start of the cast to
// 1 at its end; a fraction of 0 or less means the cast began in contact, and the queries treat
// such hits apart. The collider is borrowed, not owned.
struct Hit {
    Collider* collider;
    float fraction;
    btVector3 point;
    btVector3 normal;
};

// A cast from `origin` along `direction` for `maxDistance`; false when it is empty.
bool CastRange(const Vector3& direction, float& maxDistance, Vector3& unit) {
    // A direction too short to normalize is expected back as the zero vector, which the next test
    // turns into an empty cast.
    unit = SafeNormalize(direction);
    // The comparison is negated so that a NaN distance is refused along with negative ones. Zero
    // passes here; the sphere casts refuse it themselves.
    if (unit == Vector3(0.f) || !(maxDistance >= 0.f)) return false;
    // The caller's own distance is shortened, and must be, since fractions are later multiplied by
    // it: with an infinite distance the cast is 10000 long, and a hit at fraction 0.25 lies at
    // 2500.
    maxDistance = std::min(maxDistance, kFarDistance);
    return true;
}

// Applies waiting registrations and rebuilds before a query looks at the world, so a collider
// added since the last step can be found. Returns null when no world is current, which callers
// answer with an empty result.
PhysicsWorld* SyncedWorld() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w) w->SyncTopology();
    return w;
}

// Turns a hit normal into a world-space unit vector. Only the basis of the object's transform is
// applied, as a direction must not be moved by its position. A normal close to zero is returned as
// it is, because normalizing it would divide by almost nothing.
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
        // Selects Bullet's GJK cast for rays against convex shapes in place of its default
        // sub-simplex test.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    // A first filter for the object as a whole. A body's compound can gather colliders of
    // different layers, so addSingleResult checks the collider that was really hit once more.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsBackend::MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child index in the triangle index field; without
        // shape info the hit belongs to the object's only shape, marked by -1.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsBackend::ColliderOf(r.m_collisionObject, child);
        if (c && PhysicsWorld::Hittable(*c, mask, triggers)) {
            m_collisionObject = r.m_collisionObject;
            // The point is rebuilt from the fraction: from x = 0 to x = 20, a fraction of 0.25
            // gives x = 5.
            hits.push_back({c, r.m_hitFraction, from.lerp(to, r.m_hitFraction),
                            WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace)});
        }
        return m_closestHitFraction;
    }
};

// A candidate of a sweep, with the earliest fraction of the path at which it may be hit.
struct Candidate {
    btCollisionObject* object;
    // A lower bound on the hit fraction and not the hit itself. NearestSweep may stop early only
    // because no real hit of this object comes before it.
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
    // Bullet asks this before its costly impact test, so an object that the swept sphere cannot
    // reach is turned away here by the cheaper MayReach, which also fills in the entry fraction.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!PhysicsBackend::MayHit(o, mask, triggers)) return false;
        btScalar entry;
        if (!MayReach(o->getCollisionShape(), o->getWorldTransform(), from, to, radius, entry)) return false;
        if (!candidates) return true;
        candidates->push_back({o, entry});
        // Refusing the object after listing it keeps Bullet from testing it now; NearestSweep does
        // that later, in order of entry.
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsBackend::ColliderOf(r.m_hitCollisionObject, child);
        // Despite its name, m_hitPointLocal holds a world-space point in Bullet's sweep results,
        // so it is stored without a transform.
        if (c && PhysicsWorld::Hittable(*c, mask, triggers))
            hits.push_back({c, r.m_hitFraction, r.m_hitPointLocal,
                            WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace)});
        // Still 1, because nothing here lowers it, so an early hit does not cut off candidates
        // further along the path.
        return m_closestHitFraction;
    }
};

// Gathers the colliders in contact with a probe object, each once however many contact points its
// pair produces. The probe pointer is kept to tell the two sides of a contact apart.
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
        // Bullet also reports points that are merely near, with a positive distance between the
        // surfaces. Zero still counts as touching.
        if (cp.getDistance() > 0.f) return 0.f;
        // Bullet may put the probe on either side of the pair, and the child index must be taken
        // from the side that is not the probe.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsBackend::ColliderOf(other, probeFirst ? index1 : index0);
        if (c && PhysicsWorld::Hittable(*c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0.f;
    }
};

// Appends the hits of a ray in the order Bullet reports them. The direction must be of unit length
// and the distance already limited by CastRange, since the fractions refer to exactly this
// segment.
void CollectRay(PhysicsWorld& w, const Vector3& origin, const Vector3& unit, float distance, uint32_t mask,
                bool triggers, std::vector<Hit>& hits) {
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * distance);
    RayCollector collector(mask, triggers, hits, from, to);
    PhysicsBackend::World(w).rayTest(from, to, collector);
}

// Appends the hits of a sphere moved along the path, unsorted. The sphere lives on the stack for
// the length of the call, and both transforms keep the identity rotation, as turning a sphere
// changes nothing.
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
    // This pass only fills the candidate list; the lister refuses each object, so no hit is
    // recorded yet.
    PhysicsBackend::World(w).convexSweepTest(&sphere, from, to, lister, 0.f);
    // Indices are sorted in place of the candidates themselves, so an index still tells the
    // candidate's place in Bullet's order, which settles ties below.
    std::vector<size_t> order(candidates.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return candidates[x].entry < candidates[y].entry; });
    SweepCollector collector(mask, triggers, hits, from.getOrigin(), to.getOrigin(), radius);
    std::optional<size_t> best, bestRank;  // index in hits, place in Bullet's order
    for (size_t i : order) {
        const Candidate& c = candidates[i];
        // Entries ascend, so the remaining candidates cannot beat the best either. Equality must
        // go on, because an equal fraction may still win by Bullet's order: with a best of 0.30
        // and entries 0.10, 0.30 and 0.45, the second is tested and the third ends the loop.
        if (best && c.entry > hits[*best].fraction) break;
        const size_t first = hits.size();
        btCollisionWorld::objectQuerySingle(&sphere, from, to, c.object, c.object->getCollisionShape(),
                                            c.object->getWorldTransform(), collector, 0.f);
        // Looks only at the hits this candidate has just appended.
        for (size_t h = first; h < hits.size(); ++h) {
            // A hit at the very start is not an answer for SphereCast. It stays in the list but is
            // never chosen.
            if (hits[h].fraction <= 0.f) continue;
            const float bestFraction = best ? hits[*best].fraction : 0.f;
            // If candidates 5 and 2 both hit at 0.4 and 5 was tested first, 2 replaces it, since
            // it comes earlier in Bullet's order. Within one candidate the first of equal hits
            // stays.
            if (!best || hits[h].fraction < bestFraction || (hits[h].fraction == bestFraction && i < *bestRank)) {
                // An index is kept and not a pointer, because later candidates may make the vector
                // grow and move its elements.
                best = h;
                bestRank = i;
            }
        }
    }
    // The pointer leads into the caller's vector, so it holds only as long as that vector lives
    // and is not changed.
    return best ? &hits[*best] : nullptr;
}

// Appends the colliders touching a sphere. The probe is a temporary object that is never added to
// the world; contactTest compares it with what its box meets.
void CollectOverlaps(PhysicsWorld& w, const Vector3& center, float radius, uint32_t mask, bool triggers,
                     std::vector<Collider*>& found) {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector collector(&probe, mask, triggers, found);
    PhysicsBackend::World(w).contactTest(&probe, collector);
}


// Bullet's own contact test of the probe against `o`, as OverlapSphere runs it.
void ExactContact(btCollisionWorld& world, const Probe& probe, btCollisionObject* o, uint32_t mask, bool triggers,
                  std::vector<Collider*>& found) {
    btCollisionObject object;
    // Bullet's setter wants a non-const shape, while the probe only lends a const one. The probe
    // keeps ownership and must outlive this call.
    object.setCollisionShape(const_cast<btConvexShape*>(&probe.shape()));
    object.setWorldTransform(probe.at());
    OverlapCollector collector(&object, mask, triggers, found);
    world.contactPairTest(&object, o, collector);
}

// The outcome of a gap test for one collider. Unsure is for gaps so near a boundary that Bullet's
// own test has to decide.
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

    // The return value is true on each path; skipping the rest works through the test at the top.
    // With firstOnly the found list must therefore start out empty, or the whole walk would do
    // nothing.
    bool process(const btBroadphaseProxy* proxy) override {
        if (firstOnly && !found.empty()) return true;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!PhysicsBackend::MayHit(o, mask, triggers)) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        const btTransform& at = o->getWorldTransform();
        // Marks where this object's colliders begin, so that they can be taken back if one of its
        // parts turns out unsure.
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
        // The child's index goes along with its shape, because ColliderOf needs it to name the
        // collider; a plain shape uses -1. A child's world transform is the object's transform
        // times the child's own.
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                one(compound->getChildShape(i), at * compound->getChildTransform(i), i);
        } else {
            one(shape, at, -1);
        }
        if (unsure) {
            // Takes back the Yes answers of this object so that the exact test speaks for it as a
            // whole. If 3 colliders were found before and this object added 2 ahead of an unsure
            // part, the list returns to 3 first.
            found.resize(before);
            exact(o);
        }
        return true;
    }
};

// Chooses the broadphase query by the length of the probe's path: a box test for a sphere at rest,
// a thickened ray for a moving one. Both feed the same ProbeWalk, so the verdicts are handled
// alike.
template <class Judge, class Exact>
void Walk(PhysicsWorld& w, const Probe& probe, uint32_t mask, bool triggers, bool firstOnly,
          std::vector<Collider*>& found, Judge judge, Exact exact) {
    ProbeWalk<Judge, Exact> walk(mask, triggers, firstOnly, found, judge, exact);
    btBroadphaseInterface& broadphase = *PhysicsBackend::World(w).getBroadphase();
    const btVector3 axis = probe.b - probe.a;
    const btScalar length = axis.length();
    // A path without length has no direction, and dividing by its length below would fail.
    if (length <= 0.f) {
        // The candidates of a contact test of the sphere.
        btVector3 lo, hi;
        probe.sphere.getAabb(probe.at(), lo, hi);
        if (!firstOnly) {
            broadphase.aabbTest(lo, hi, walk);
            return;
        }
        // A yes or no answer needs no more than the first that touches, and an object's
        // verdict does not depend on which were visited before it.
        const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        std::vector<const btDbvtNode*>& stack = physics_internal::WalkStack(PhysicsBackend::World(w));
        // The cast holds only while the world is built with a btDbvtBroadphase; another broadphase
        // type would break this loop. Its m_sets are the trees for moving and resting objects, and
        // both must be searched.
        for (const btDbvt& tree : static_cast<btDbvtBroadphase&>(broadphase).m_sets)
            if (physics_internal::LeavesTouching(tree, box, stack, [&](const btDbvtNode* leaf) {
                    // The result tells the tree walk whether to stop, so the search ends at the
                    // first leaf that yields a collider.
                    walk.process(static_cast<const btBroadphaseProxy*>(leaf->data));
                    return !found.empty();
                }))
                return;
        return;
    }
    // The candidates of a sphere sweep: leaves the segment passes within `radius` of.
    const btVector3 along = axis / length;
    // Bullet's ray callback expects its caller to prepare these fields. A zero component gets a
    // huge inverse in place of a division by zero: the direction (0.6, 0, -0.8) gives about 1.67,
    // the huge value and -1.25, with only the third sign set.
    for (int k = 0; k < 3; ++k) {
        walk.m_rayDirectionInverse[k] = along[k] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / along[k];
        walk.m_signs[k] = walk.m_rayDirectionInverse[k] < 0.f;
    }
    // The dot product of the unit direction with the whole axis is the length of the path, which
    // limits how far the ray looks.
    walk.m_lambda_max = along.dot(axis);
    // Widens the ray by the radius on each axis, so that leaves the sphere would touch are found
    // and not only those its centre passes through.
    const btVector3 r(probe.radius, probe.radius, probe.radius);
    broadphase.rayTest(probe.a, probe.b, walk, -r, r);
}

// Whether anything of `mask` touches the sphere: OverlapSphere's answer.
bool AnyOverlap(PhysicsWorld& w, const Vector3& center, float radius, uint32_t mask, bool triggers) {
    // Both ends are the same point, which sends Walk down its branch for a sphere at rest.
    const Probe probe(ToBt(center), ToBt(center), radius);
    std::vector<Collider*> found;
    Walk(
        w, probe, mask, triggers, true, found,
        [&](const btCollisionShape* s, const btTransform& t) {
            // The band is the margin within which the computed gap is not relied on. With a band
            // of 0.001, a gap of 0.01 is No, -0.01 is Yes and 0.0005 goes to Bullet.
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
// A collider passed within Bullet's impact tolerance counts; the band about each
// boundary leaves the close calls to Bullet's own sweep.

void SweptColliders(PhysicsWorld& w, const btVector3& from, const btVector3& to, float radius, uint32_t mask,
                    bool triggers, std::vector<Collider*>& found) {
    // Two probes are judged against each shape, as the report joins two cases: touched at the
    // start, and reached later on the path.
    const Probe path(from, to, radius), start(from, from, radius);
    btSphereShape sphere(radius);
    const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    Walk(
        w, path, mask, triggers, false, found,
        [&](const btCollisionShape* s, const btTransform& t) {
            const double band = Band(t, path);
            // Both gaps start from the shape's box and the path's start in its frame.
            std::optional<ShapeFrame> frame;
            if (s->isConvex()) frame.emplace(s, t, from, to);
            const double along = frame ? Gap(s, t, path, *frame) : Gap(s, t, path);
            // The start is part of the path, so a shape this far from the whole path cannot touch
            // the sphere at its start either, and the second gap need not be computed.
            if (along > kImpactTolerance + band) return Verdict::No;
            const double atStart = frame ? Gap(s, t, start, frame->AtStart()) : Gap(s, t, start);
            if (atStart < -band) return Verdict::Yes;
            // Both sides must be clear: well apart at the start and well within reach later. If
            // the tolerance were 0.01 and the band 0.001, a start gap of 0.5 with a path gap of
            // 0.002 would be Yes, but a start gap of 0.005 would be Unsure.
            if (atStart > kImpactTolerance + band && along < kImpactTolerance - band) return Verdict::Yes;
            return Verdict::Unsure;  // includes unknown gaps
        },
        [&](btCollisionObject* o) {
            // What SphereCastAll itself does for this candidate.
            std::vector<Hit> hits;
            SweepCollector sweep(mask, triggers, hits, from, to, radius);
            btCollisionWorld::objectQuerySingle(&sphere, fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(),
                                                sweep, 0.f);
            // Sweep hits at the start are passed over here, because the contact test that follows
            // reports what the sphere touches there.
            for (const Hit& h : hits)
                if (h.fraction > 0.f && std::find(found.begin(), found.end(), h.collider) == found.end())
                    found.push_back(h.collider);
            ExactContact(PhysicsBackend::World(w), start, o, mask, triggers, found);
        });
}

// The distance must be the limited one the cast really used, not the one the caller asked for, or
// the fraction would be scaled wrongly.
RaycastHit ToHit(const Hit& h, float distance) {
    RaycastHit out;
    out.point = ToGlm(h.point);
    out.normal = ToGlm(h.normal);
    out.distance = h.fraction * distance;
    out.collider = h.collider;
    return out;
}

// Returns the hit with the smallest fraction, the earliest in the list on a tie, or null if none
// qualifies. With skipStart, hits at the start of the cast do not count. The pointer is into the
// given vector.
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
        // A hit at the start has no meaningful impact point, so it gets the cast's origin and the
        // reversed direction, whatever its record holds. SphereCastAll relies on this for its
        // filler values.
        if (h.fraction <= 0.f) {
            r.point = origin;
            r.normal = -unit;
            r.distance = 0.f;
        }
        out.push_back(r);
    }
    // The sort is stable so that hits at equal distance keep the order in which they were
    // collected.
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
    // Hits at the start are skipped, so a ray that begins inside a collider can still report what
    // lies beyond. On a miss the caller's record is left untouched.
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
    // Done before sorting, because Sorted would otherwise give the start hits a made-up point and
    // normal.
    std::erase_if(hits, [](const Hit& h) { return h.fraction <= 0.f; });
    return Sorted(hits, maxDistance, origin, unit);
}

bool Physics::Linecast(const Vector3& from, const Vector3& to, LayerMask mask, RaycastHit* hit,
                       QueryTriggerInteraction triggers) {
    // The difference serves as both direction and length; CastRange normalizes it. From (0, 0, 0)
    // to (0, 3, 4) the ray runs 5 units, and equal end points give a zero direction and no hit.
    const Vector3 d = to - from;
    return Raycast(from, d, glm::length(d), mask, hit, triggers);
}

// ---------------------------------------------------------------------------------
// Sphere sweeps

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    PhysicsWorld* w = SyncedWorld();
    // CastRange lets a zero distance through, but a sweep needs a path, so it is refused here. The
    // negated radius test also refuses NaN, while a radius of zero is allowed.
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
    // Found by a separate contact test and kept apart, to be merged with the sweep's hits below.
    CollectOverlaps(*w, origin, radius, mask, withTriggers, atStart);
    std::vector<Hit> hits;
    CollectSweep(*w, origin, radius, unit, maxDistance, mask, withTriggers, hits);
    // A collider touched at the start is reported only for the start, so any hit the sweep has for
    // it as well is dropped.
    std::erase_if(hits, [&](const Hit& h) {
        return h.fraction <= 0.f || std::find(atStart.begin(), atStart.end(), h.collider) != atStart.end();
    });
    // The zero vectors are fillers: the fraction of 0 makes Sorted replace them with the origin
    // and the reversed direction.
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
    // The end point is computed from the limited distance, just as SphereCastAll does, so both
    // queries look at the same path.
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
    // No direction is involved, so only the radius is checked; zero is allowed and tests a single
    // point.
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
    // Without a current world the project's setting is returned, so the value can be read before a
    // simulation exists.
    if (PhysicsWorld* w = PhysicsWorld::Current()) return w->gravity();
    return ProjectSettings::Get().gravity;
}

void Physics::SetGravity(const Vector3& g) {
    // Acts on the current world only; with none, the call changes nothing, and the project setting
    // is not written.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

} // namespace engine
