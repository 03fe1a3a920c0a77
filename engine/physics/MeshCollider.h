#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// The convex hull of `points` (object local space, shifted by `center`). Always
// convex: hollow or concave meshes are filled in.
class MeshCollider : public Collider {
public:
    const std::vector<Vector3>& points() const { return points_; }
    void SetPoints(std::vector<Vector3> points);

    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    template <class V>
    void Fields(V& v) {
        v("points", points_);
        if constexpr (ChecksRanges<V>) v.Within("points", points_, -kMaxPhysicalSize, kMaxPhysicalSize);
    }

protected:
    std::unique_ptr<btConvexShape> MakeShape(const Vector3& scale) const override;
    Vector3 ShapeOrigin() const override;
    Bounds WorldBounds(const Matrix4& localToWorld, const Vector3& lossyScale) const override;

private:
    Vector3 PointsCenter() const;
    std::vector<Vector3> points_;
};

} // namespace engine
