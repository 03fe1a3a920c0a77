/*
 * Turns a sphere's radius and the object's scale into a Bullet shape and into world bounds, the
 * largest scale axis deciding the size of both.
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>

#include "engine/data/ComponentRegistry.h"

namespace engine {

SKY_COMPONENT(SphereCollider, Collider);

namespace {
constexpr float kMinSphereRadius = 1e-4f;
float MaxAxis(const Vector3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
} // namespace

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void SphereCollider::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (radius_ < 0.f) faults.push_back("SphereCollider: radius is negative");
}

std::unique_ptr<btConvexShape> SphereCollider::MakeShape(const Vector3& scale) const {
    // A radius of 0.5 under scale (1, -3, 2) gives 0.5 × 3 = 1.5. The lower bound keeps a zero
    // radius or scale from making a sphere of no size.
    return std::make_unique<btSphereShape>(std::clamp(std::abs(radius_) * MaxAxis(scale), kMinSphereRadius, kMaxShapeExtent));
}

Bounds SphereCollider::WorldBounds(const Matrix4& localToWorld, const Vector3& lossyScale) const {
    const Vector3 c = Vector3(localToWorld * Vector4(center(), 1.f));
    const float r = std::abs(radius_) * MaxAxis(lossyScale);
    return Bounds(c, Vector3(2.f * r));
}

} // namespace engine
