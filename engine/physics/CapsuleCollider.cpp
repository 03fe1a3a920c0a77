/*
 * Turns a capsule's radius, height and direction into a Bullet shape and a world box. The setters
 * store the raw value and ask for a rebuild, and bad values are reported rather than corrected.
 * Shape and box both take their measurements from Dimensions and Axis, so they agree on size and
 * axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <algorithm>

#include "engine/data/ComponentRegistry.h"

namespace engine {

SKY_COMPONENT(CapsuleCollider, Collider);

namespace {
constexpr float kMinCapsuleRadius = 1e-4f;
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (radius_ < 0.f) faults.push_back("CapsuleCollider: radius is negative");
    if (height_ < 0.f) faults.push_back("CapsuleCollider: height is negative");
    if (direction_ < 0 || direction_ > 2)
        faults.push_back("CapsuleCollider: direction must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(direction_));
}

// An out-of-range direction falls back to y, which keeps the vector indexing by axis in bounds.
int CapsuleCollider::Axis() const { return (direction_ >= 0 && direction_ <= 2) ? direction_ : 1; }

void CapsuleCollider::Dimensions(const Vector3& scale, float& radius, float& halfLine) const {
    const int a = Axis();
    const Vector3 s = glm::abs(scale);
    // A capsule's cross-section stays round, so the larger of the two crosswise scales wins. With
    // radius 0.5, height 2, direction 1 and scale (1, 3, 2), radius is 1 and halfLine is 3 - 1 =
    // 2.
    const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    radius = std::clamp(std::abs(radius_) * across, kMinCapsuleRadius, kMaxShapeExtent);
    halfLine = std::clamp(std::abs(height_) * s[a] * 0.5f - radius, 0.f, kMaxShapeExtent);
}

std::unique_ptr<btConvexShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
    float radius = 0.f, halfLine = 0.f;
    Dimensions(scale, radius, halfLine);
    switch (Axis()) {
        // Bullet's capsule height leaves out the caps, hence twice halfLine and not the full
        // height.
        case 0: return std::make_unique<btCapsuleShapeX>(radius, 2.f * halfLine);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, 2.f * halfLine);
        default: return std::make_unique<btCapsuleShape>(radius, 2.f * halfLine);
    }
}

Bounds CapsuleCollider::WorldBounds(const Matrix4& localToWorld, const Vector3& lossyScale) const {
    float radius = 0.f, halfLine = 0.f;
    Dimensions(lossyScale, radius, halfLine);
    Vector3 axis(0.f);
    axis[Axis()] = 1.f;
    const Vector3 c = Vector3(localToWorld * Vector4(center(), 1.f));
    // Normalized because halfLine already includes the scale.
    const Vector3 dir = SafeNormalize(Vector3(localToWorld * Vector4(axis, 0.f)));
    const Vector3 a = c + dir * halfLine, b = c - dir * halfLine;
    return Bounds::FromMinMax(glm::min(a, b) - Vector3(radius), glm::max(a, b) + Vector3(radius));
}

} // namespace engine
