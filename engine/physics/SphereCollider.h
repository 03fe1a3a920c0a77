#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`; the largest axis of the world scale scales it.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    template <class V>
    void Fields(V& v) {
        v("radius", radius_);
        if constexpr (ChecksRanges<V>) v.Within("radius", radius_, -kMaxPhysicalSize, kMaxPhysicalSize);
    }

protected:
    std::unique_ptr<btConvexShape> MakeShape(const Vector3& scale) const override;
    Bounds WorldBounds(const Matrix4& localToWorld, const Vector3& lossyScale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
