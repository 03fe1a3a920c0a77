#include "toolkit/shapes/SharpEdge2D.h"

#include <algorithm>

#include "engine/physics2d/EdgeCollider2D.h"

namespace toolkit {

SKY_COMPONENT(SharpEdge2D, engine::Component);

void SharpEdge2D::Operations(engine::OperationTable<SharpEdge2D>& ops) {
    ops.AddDesigner("MakeCollider", &SharpEdge2D::MakeCollider);
    ops.AddDesigner("Validate", &SharpEdge2D::Validate);
}

void SharpEdge2D::MakeCollider() {
    auto* edge = GetComponent<engine::EdgeCollider2D>();
    if (!edge) return;
    const float w = width * 0.5f, h = height * 0.5f;
    const float side = height * sharpness - h;
    const engine::Vector2 tip(bottomOffset.x, bottomOffset.y - h);
    edge->SetPoints({tip, {w, side}, {w, h}, {-w, h}, {-w, side}, tip});
}

void SharpEdge2D::Validate() {
    width = std::max(width, 0.f);
    height = std::max(height, 0.f);
    MakeCollider();
}

void SharpEdge2D::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!GetComponent<engine::EdgeCollider2D>()) faults.push_back("needs an EdgeCollider2D on the same object");
}

} // namespace toolkit
