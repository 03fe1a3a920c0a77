#pragma once
#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace toolkit {

// Lays the object's edge collider out as a rounded rectangle without its bottom side:
// from the bottom of the right side, over the top, to the bottom of the left side.
class OpenRoundedEdge2D : public engine::Component {
public:
    // Shape
    void MakeCollider();
    // A designer's change: corrects the values, then rebuilds the chain.
    void Validate();

    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    float width = 1.f;
    float height = 1.f;
    float radius = 1.f;  // of the corners
    int rounded = 32;    // intermediate points per corner

    template <class V>
    void Fields(V& v) {
        v("width", width);
        v("height", height);
        v("radius", radius);
        v("rounded", rounded);
    }
    static void Operations(engine::OperationTable<OpenRoundedEdge2D>& ops);
};

} // namespace toolkit
