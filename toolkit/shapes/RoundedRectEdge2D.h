#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace toolkit {

// Lays the object's edge collider out as a closed rectangle with rounded corners.
class RoundedRectEdge2D : public engine::Component {
public:
    // Shape
    void MakeCollider();
    // A designer's change: corrects the values, then rebuilds the chain.
    void Validate();
    // The outline from the bottom of the right side, counter-clockwise. Each corner arc
    // has rounded + 2 points, both ends included; the straight sides repeat the arcs'
    // end points. Open: the right side, the top and the left side only.
    static std::vector<engine::Vector2> Outline(float width, float height, float radius, int rounded, bool open);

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
    static void Operations(engine::OperationTable<RoundedRectEdge2D>& ops);
};

} // namespace toolkit
