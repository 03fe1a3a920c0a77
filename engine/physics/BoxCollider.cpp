/*
 * Turns a box's size into a Bullet shape and a world-space box. The shape takes only the object's
 * scale and has its half extents clamped; the bounds push the unclamped corners through the full
 * matrix, so rotation and position count there. A new size just marks the shape as out of date.
 */
#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <algorithm>
#include <limits>

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BulletMath.h"

namespace engine {

SKY_COMPONENT(BoxCollider, Collider);

namespace {
constexpr float kMinHalfExtent = 1e-4f;
constexpr float kDefaultMargin = 0.04f;
} // namespace

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}

void BoxCollider::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (size_.x < 0.f || size_.y < 0.f || size_.z < 0.f) faults.push_back("BoxCollider: size has a negative component");
}

std::unique_ptr<btConvexShape> BoxCollider::MakeShape(const Vector3& scale) const {
    // The absolute value folds negative sizes and scales: size 2 at scale -3 gives a half extent
    // of 3. A zero size becomes 1e-4, so the box is never flat.
    const Vector3 half = glm::clamp(glm::abs(size_ * scale) * 0.5f, Vector3(kMinHalfExtent), Vector3(kMaxShapeExtent));
    auto shape = std::make_unique<btBoxShape>(bullet::ToBt(half));
    // The box's margin lies inside it; a thin box needs a thinner one.
    const float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.01 gets a margin of 0.005; from 0.08 upwards the default 0.04
    // applies.
    shape->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
    return shape;
}

Bounds BoxCollider::WorldBounds(const Matrix4& localToWorld, const Vector3&) const {
    const Vector3 half = glm::abs(size_) * 0.5f;
    Vector3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the sign on each axis, so 0 to 7 visits every corner once.
        const Vector3 corner = center() + Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                                  (i & 4) ? half.z : -half.z);
        const Vector3 w = Vector3(localToWorld * Vector4(corner, 1.f));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    return Bounds::FromMinMax(mn, mx);
}

} // namespace engine
