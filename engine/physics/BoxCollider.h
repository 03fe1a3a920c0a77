#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, both in the object's local space.
class BoxCollider : public Collider {
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    template <class V>
    void Fields(V& v) {
        v("size", size_);
        if constexpr (ChecksRanges<V>) v.Within("size", size_, -kMaxPhysicalSize, kMaxPhysicalSize);
    }

protected:
    std::unique_ptr<btConvexShape> MakeShape(const Vector3& scale) const override;
    Bounds WorldBounds(const Matrix4& localToWorld, const Vector3& lossyScale) const override;

private:
    Vector3 size_{1.f};
};

} // namespace engine
