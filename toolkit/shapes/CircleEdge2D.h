#pragma once
#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics2d/EdgeCollider2D.h"

namespace toolkit {

// Lays the object's edge collider out as a closed circle of `points` segments.
class CircleEdge2D : public engine::Component {
public:
    // Shape
    void CreateCircle();  // points + 1 points, the last repeating the first
    // A designer's change: corrects the values, then rebuilds the chain.
    void Validate();

    // Lifecycle
    void Start() override { CreateCircle(); }
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    float radius = 1.f;
    int points = 32;

    template <class V>
    void Fields(V& v) {
        v("radius", radius);
        v("points", points);
    }
    static void Operations(engine::OperationTable<CircleEdge2D>& ops);

private:
    engine::Ref<engine::EdgeCollider2D> EdgeCollider;
};

} // namespace toolkit
