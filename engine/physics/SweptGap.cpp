#include "engine/physics/SweptGap.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace engine::physics_internal {

namespace {
constexpr btScalar kReachSlack = 0.01f;
} // namespace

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
    const ShapeFrame f(shape, t, a, b);
    return ReachBox(f, radius, entry);
}

ShapeFrame::ShapeFrame(const btCollisionShape* shape, const btTransform& t, const btVector3& a, const btVector3& b)
    : p(t.invXform(a)), q(t.invXform(b)) {
    shape->getAabb(btTransform::getIdentity(), lo, hi);
}

bool ReachBox(const ShapeFrame& f, btScalar radius, btScalar& entry) {
    entry = 0.f;
    btVector3 lo = f.lo, hi = f.hi;
    // The slack also covers rounding in the shape's frame far from the origin.
    const btVector3& p = f.p;
    const btVector3 d = f.q - p;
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
    if (!shape->isConvex()) {
        btScalar entry;
        return MayReach(shape, t, probe.a, probe.b, probe.radius, entry) ? kUnknown : kOutOfReach;
    }
    return Gap(shape, t, probe, ShapeFrame(shape, t, probe.a, probe.b));
}

double Gap(const btCollisionShape* shape, const btTransform& t, const Probe& probe, const ShapeFrame& f) {
    btScalar entry;
    if (!ReachBox(f, probe.radius, entry)) return kOutOfReach;
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btVector3& c = t.getOrigin();
            return SegmentDistance(probe.a, probe.b, c, c) - probe.radius -
                   static_cast<const btSphereShape*>(shape)->getRadius();
        }
        case BOX_SHAPE_PROXYTYPE: {
            // Bullet's box is its inner box grown by the margin all round.
            const auto* box = static_cast<const btBoxShape*>(shape);
            const btVector3 &p = f.p, half = box->getHalfExtentsWithoutMargin();
            if (!probe.isSphere()) {
                const double d = SegmentBoxDistance(p, f.q, half);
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
    // GJK between the shapes' cores; the margins (all of the probe) are the rest.
    const auto* convex = static_cast<const btConvexShape*>(shape);
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(&probe.shape(), probe.at(), convex, t, t.getOrigin() - probe.at().getOrigin(), r))
        return r.status == btGjkEpaSolver2::sResults::Penetrating ? -kOutOfReach : kUnknown;
    return static_cast<double>(r.distance) - probe.radius - convex->getMargin();
}

// How close to a boundary a gap must be to be left to Bullet: well above the rounding of
// either side, which grows with the distance from the origin.
double Band(const btTransform& t, const Probe& probe) {
    const btVector3 far = t.getOrigin().absolute() + probe.a.absolute() + (probe.b - probe.a).absolute();
    return 5e-3 + 1e-5 * static_cast<double>(far.x() + far.y() + far.z());
}

} // namespace engine::physics_internal
