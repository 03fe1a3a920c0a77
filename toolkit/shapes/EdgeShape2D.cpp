/*
 * Holds the steps the edge shapes share: Validate calls the derived class's Correct and
 * MakeCollider, and the chain made there comes back through SetChain to the collider.
 */
#include "toolkit/shapes/EdgeShape2D.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics2d/EdgeCollider2D.h"

namespace toolkit {

SKY_ABSTRACT_COMPONENT(EdgeShape2D, engine::Component);

void EdgeShape2D::Operations(engine::OperationTable<EdgeShape2D>& ops) {
    ops.AddDesigner("Validate", &EdgeShape2D::Validate);
}

void EdgeShape2D::Validate() {
    // Must run first, because MakeCollider reads the fields it corrects.
    Correct();
    MakeCollider();
}

void EdgeShape2D::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!GetComponent<engine::EdgeCollider2D>()) faults.push_back("needs an EdgeCollider2D on the same object");
}

void EdgeShape2D::SetChain(std::vector<engine::Vector2> chain) {
    // Without a collider the chain is dropped silently; ConfigurationFaults is what reports that.
    if (auto* edge = GetComponent<engine::EdgeCollider2D>()) edge->SetPoints(std::move(chain));
}

} // namespace toolkit
