#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/ComponentRegistry.h"

namespace toolkit {

// A component that lays the edge collider on its object out as a shape made from its
// fields. Each shape corrects its own fields and makes its own chain; what they share is
// here: the designer's Validate (correct, then rebuild) and the fault of a missing
// collider.
class EdgeShape2D : public engine::Component {
public:
    // Lays the chain out from the fields (nothing without an edge collider).
    virtual void MakeCollider() = 0;
    // A designer's change: corrects the values, then rebuilds the chain.
    void Validate();

    void ConfigurationFaults(std::vector<std::string>& faults) const override;
    static void Operations(engine::OperationTable<EdgeShape2D>& ops);  // Validate

protected:
    // Puts the fields back in their ranges.
    virtual void Correct() = 0;
    // The chain, on the object's edge collider if it has one.
    void SetChain(std::vector<engine::Vector2> chain);
};

} // namespace toolkit
