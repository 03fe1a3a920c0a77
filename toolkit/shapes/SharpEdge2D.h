#pragma once
#include "engine/data/ComponentRegistry.h"
#include "toolkit/shapes/EdgeShape2D.h"

namespace toolkit {

// Lays the object's edge collider out as a closed shield: straight sides that come down
// to `sharpness` of the height above the bottom and meet in a point at the bottom centre
// (shifted by `bottomOffset`).
class SharpEdge2D : public EdgeShape2D {
public:
    void MakeCollider() override;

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

protected:
    void Correct() override;
};

} // namespace toolkit
