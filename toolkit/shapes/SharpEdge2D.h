#pragma once
#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace toolkit {

// Lays the object's edge collider out as a closed shield: straight sides that come down
// to `sharpness` of the height above the bottom and meet in a point at the bottom centre
// (shifted by `bottomOffset`).
class SharpEdge2D : public engine::Component {
public:
    // Shape
    void MakeCollider();
    // A designer's change: corrects the values, then rebuilds the chain.
    void Validate();

    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    float width = 1.f;
    float height = 1.f;
    float sharpness = 0.125f;
    engine::Vector2 bottomOffset{0.f, 0.f};

    template <class V>
    void Fields(V& v) {
        v("width", width);
        v("height", height);
        v("sharpness", sharpness);
        v("bottomOffset", bottomOffset);
    }
    static void Operations(engine::OperationTable<SharpEdge2D>& ops);
};

} // namespace toolkit
