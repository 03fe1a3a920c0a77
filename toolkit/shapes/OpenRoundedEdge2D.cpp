#include "toolkit/shapes/OpenRoundedEdge2D.h"

#include <algorithm>

#include "engine/physics2d/EdgeCollider2D.h"
#include "toolkit/shapes/RoundedRectEdge2D.h"

namespace toolkit {

SKY_COMPONENT(OpenRoundedEdge2D, engine::Component);

void OpenRoundedEdge2D::Operations(engine::OperationTable<OpenRoundedEdge2D>& ops) {
    ops.AddDesigner("MakeCollider", &OpenRoundedEdge2D::MakeCollider);
    ops.AddDesigner("Validate", &OpenRoundedEdge2D::Validate);
}

void OpenRoundedEdge2D::MakeCollider() {
    if (auto* edge = GetComponent<engine::EdgeCollider2D>())
        edge->SetPoints(RoundedRectEdge2D::Outline(width, height, radius, rounded, true));
}

void OpenRoundedEdge2D::Validate() {
    width = std::max(width, 0.f);
    height = std::max(height, 0.f);
    radius = std::max(radius, 0.f);
    rounded = std::max(rounded, 0);
    MakeCollider();
}

void OpenRoundedEdge2D::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!GetComponent<engine::EdgeCollider2D>()) faults.push_back("needs an EdgeCollider2D on the same object");
}

} // namespace toolkit
