#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <limits>

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BulletMath.h"

namespace engine {

SKY_COMPONENT(MeshCollider, Collider);

namespace {
// A hull's margin lies outside it; keep it thin so the hull is where it looks.
constexpr float kHullMargin = 0.01f;
} // namespace

void MeshCollider::SetPoints(std::vector<Vector3> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void MeshCollider::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (points_.size() < 4)
        faults.push_back("MeshCollider: a hull needs at least 4 points, it has " + std::to_string(points_.size()));
}

Vector3 MeshCollider::PointsCenter() const {
    if (points_.empty()) return Vector3(0.f);
    Vector3 mn = points_[0], mx = points_[0];
    for (const Vector3& p : points_) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return (mn + mx) * 0.5f;
}

Vector3 MeshCollider::ShapeOrigin() const { return center() + PointsCenter(); }

std::unique_ptr<btConvexShape> MeshCollider::MakeShape(const Vector3& scale) const {
    if (points_.empty()) return nullptr;
    // Centred on the points' box, so a body turns about its hull rather than about a
    // pivot that may lie far outside it.
    const Vector3 mid = PointsCenter();
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& p : points_)
        hull->addPoint(bullet::ToBt(glm::clamp((p - mid) * scale, Vector3(-kMaxShapeExtent), Vector3(kMaxShapeExtent))),
                       false);
    hull->recalcLocalAabb();
    if (points_.size() > 8) hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    return hull;
}

Bounds MeshCollider::WorldBounds(const Matrix4& localToWorld, const Vector3&) const {
    if (points_.empty()) return Bounds(Vector3(localToWorld * Vector4(center(), 1.f)), Vector3(0.f));
    Vector3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    for (const Vector3& p : points_) {
        const Vector3 w = Vector3(localToWorld * Vector4(p + center(), 1.f));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    return Bounds::FromMinMax(mn, mx);
}

} // namespace engine
