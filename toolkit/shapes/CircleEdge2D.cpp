/*
 * Turns a radius and a segment count into a closed chain of points, which SetChain in the base
 * class passes to the collider. Start and the designer's CreateCircle build straight from the
 * fields, while the inherited Validate runs Correct first.
 */
#include "toolkit/shapes/CircleEdge2D.h"

#include "toolkit/ext/Handy.h"

namespace toolkit {

SKY_COMPONENT(CircleEdge2D, EdgeShape2D);

void CircleEdge2D::Operations(engine::OperationTable<CircleEdge2D>& ops) {
    ops.AddDesigner("CreateCircle", &CircleEdge2D::CreateCircle);
}

void CircleEdge2D::MakeCollider() {
    // Data that skipped the designer's correction: no chain rather than a broken one.
    if (points < 1) return;
    std::vector<engine::Vector2> chain;
    chain.reserve(static_cast<size_t>(points) + 1);
    const float step = 360.f / static_cast<float>(points);
    // The inclusive bound adds the closing point: 4 points give a step of 90 and angles 0, 90,
    // 180, 270 and 360.
    for (int i = 0; i <= points; ++i) chain.push_back(Handy::MakeVector2(radius, step * static_cast<float>(i)));
    SetChain(std::move(chain));
}

void CircleEdge2D::Correct() {
    if (radius < 0.f) radius = 0.f;
    if (points <= 0) points = 1;
}

void CircleEdge2D::ConfigurationFaults(std::vector<std::string>& faults) const {
    EdgeShape2D::ConfigurationFaults(faults);
    if (points < 1) faults.push_back("points must be at least 1");
}

} // namespace toolkit
