#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along the local axis `direction` (0 x, 1 y, 2 z).
// `height` is the whole length, caps included; a height below twice the radius
// makes a sphere.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    template <class V>
    void Fields(V& v) {
        v("radius", radius_);
        v("height", height_);
        v("direction", direction_);
        if constexpr (ChecksRanges<V>) {
            v.Within("radius", radius_, -kMaxPhysicalSize, kMaxPhysicalSize);
            v.Within("height", height_, -kMaxPhysicalSize, kMaxPhysicalSize);
        }
    }

protected:
    std::unique_ptr<btConvexShape> MakeShape(const Vector3& scale) const override;
    Bounds WorldBounds(const Matrix4& localToWorld, const Vector3& lossyScale) const override;

private:
    // World radius and half length of the straight part, for an object of that scale.
    void Dimensions(const Vector3& scale, float& radius, float& halfLine) const;
    int Axis() const;

    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

} // namespace engine
