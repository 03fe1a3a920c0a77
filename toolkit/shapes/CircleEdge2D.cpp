#include "toolkit/shapes/CircleEdge2D.h"

#include "toolkit/ext/Handy.h"

namespace toolkit {

SKY_COMPONENT(CircleEdge2D, engine::Component);

void CircleEdge2D::Operations(engine::OperationTable<CircleEdge2D>& ops) {
    ops.AddDesigner("CreateCircle", &CircleEdge2D::CreateCircle);
    ops.AddDesigner("Validate", &CircleEdge2D::Validate);
}

void CircleEdge2D::CreateCircle() {
    EdgeCollider = GetComponent<engine::EdgeCollider2D>();
    // Data that skipped the designer's correction: no chain rather than a broken one.
    if (!EdgeCollider || points < 1) return;
    std::vector<engine::Vector2> chain;
    chain.reserve(static_cast<size_t>(points) + 1);
    const float step = 360.f / static_cast<float>(points);
    for (int i = 0; i <= points; ++i) chain.push_back(Handy::MakeVector2(radius, step * static_cast<float>(i)));
    EdgeCollider->SetPoints(std::move(chain));
}

void CircleEdge2D::Validate() {
    if (radius < 0.f) radius = 0.f;
    if (points <= 0) points = 1;
    CreateCircle();
}

void CircleEdge2D::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!GetComponent<engine::EdgeCollider2D>()) faults.push_back("needs an EdgeCollider2D on the same object");
    if (points < 1) faults.push_back("points must be at least 1");
}

} // namespace toolkit
