#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// A 2D edge collider: an open or closed chain of points in the object's local 2D space.
// The game has no 2D simulation; the chain is data that shapes generate and tools read.
class EdgeCollider2D : public Component {
public:
    // The chain
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points) { points_ = std::move(points); }
    int pointCount() const { return static_cast<int>(points_.size()); }

    float edgeRadius = 0.f;

    template <class V>
    void Fields(V& v) {
        v("points", points_);
        v("edgeRadius", edgeRadius);
    }

private:
    std::vector<Vector2> points_;
};

} // namespace engine
