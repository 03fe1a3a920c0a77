#include "engine/physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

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

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    bool triggers;
    std::vector<Hit>& hits;
    SweepCollector(uint32_t m, bool t, std::vector<Hit>& out) : mask(m), triggers(t), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsBackend::MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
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
    SweepCollector collector(mask, triggers, hits);
    PhysicsBackend::World(w).convexSweepTest(&sphere, from, to, collector, 0.f);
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
    CollectSweep(*w, origin, radius, unit, maxDistance, mask, triggers == QueryTriggerInteraction::Collide, hits);
    const Hit* best = Nearest(hits, true);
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
