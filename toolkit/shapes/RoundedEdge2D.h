#pragma once
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "toolkit/shapes/EdgeShape2D.h"

namespace toolkit {

// A rectangle with rounded corners laid out on the edge collider: closed
// (RoundedRectEdge2D) or without its bottom side (OpenRoundedEdge2D).
class RoundedEdge2D : public EdgeShape2D {
public:
    void MakeCollider() override;
    // The outline from the bottom of the right side, counter-clockwise. Each corner arc
    // has rounded + 2 points, both ends included; the straight sides repeat the arcs'
    // end points. Open: the right side, the top and the left side only.
    static std::vector<engine::Vector2> Outline(float width, float height, float radius, int rounded, bool open);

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
    static void Operations(engine::OperationTable<RoundedEdge2D>& ops);  // MakeCollider

protected:
    void Correct() override;
    virtual bool Open() const = 0;
};

} // namespace toolkit
