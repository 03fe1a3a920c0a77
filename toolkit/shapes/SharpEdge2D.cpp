/*
 * Builds a five-cornered chain around the origin that starts and ends at the tip, which closes it.
 */
#include "toolkit/shapes/SharpEdge2D.h"

#include <algorithm>

namespace toolkit {

SKY_COMPONENT(SharpEdge2D, EdgeShape2D);

void SharpEdge2D::Operations(engine::OperationTable<SharpEdge2D>& ops) {
    ops.AddDesigner("MakeCollider", &SharpEdge2D::MakeCollider);
}

void SharpEdge2D::MakeCollider() {
    const float w = width * 0.5f, h = height * 0.5f;
    // Measured from the centre: height 2 and sharpness 0.125 give 0.25 - 1 = -0.75, a quarter unit
    // above the bottom.
    const float side = height * sharpness - h;
    const engine::Vector2 tip(bottomOffset.x, bottomOffset.y - h);
    SetChain({tip, {w, side}, {w, h}, {-w, h}, {-w, side}, tip});
}

void SharpEdge2D::Correct() {
    width = std::max(width, 0.f);
    height = std::max(height, 0.f);
}

} // namespace toolkit
