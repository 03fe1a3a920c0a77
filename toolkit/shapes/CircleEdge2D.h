#pragma once
#include "engine/data/ComponentRegistry.h"
#include "toolkit/shapes/EdgeShape2D.h"

namespace toolkit {

// Lays the object's edge collider out as a closed circle of `points` segments.
class CircleEdge2D : public EdgeShape2D {
public:
    // Shape: points + 1 points, the last repeating the first
    void MakeCollider() override;
    void CreateCircle() { MakeCollider(); }

    // Lifecycle
    void Start() override { MakeCollider(); }
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    float radius = 1.f;
    int points = 32;

    template <class V>
    void Fields(V& v) {
        v("radius", radius);
        v("points", points);
    }
    static void Operations(engine::OperationTable<CircleEdge2D>& ops);

protected:
    void Correct() override;
};

} // namespace toolkit
