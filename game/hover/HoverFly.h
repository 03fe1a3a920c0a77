#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "toolkit/core/MonoValues.h"
#include "toolkit/core/RangeF.h"

namespace engine {
class Rigidbody;
}

namespace game {

class HoverObject;
struct CustomHover;

// Lifts a hovering object: fixes a box in front of the player when hovering starts,
// and in every physics step moves the object's first rigid body (an enemy's pelvis, a
// prop itself) into it and holds it there; the other bodies follow on their joints.
class HoverFly : public toolkit::MonoValues {
public:
    // Engine hooks
    void Awake() override;
    // Moves the body while a box is fixed; without one it leaves the FixedUpdate list
    // until StartHover fixes the next.
    void FixedUpdate() final;

    // Driven by HoverObject
    void StartHover();  // the box is fixed now, in world axes
    void EndHover();

    // Read-only shortcuts
    const std::vector<engine::Ref<engine::Rigidbody>>& rigbodies() const;
    engine::Rigidbody* rigbody() const;  // the one that is flown
    const CustomHover& parms() const;
    float speed() const;
    toolkit::RangeF distanceR() const;
    toolkit::RangeF heightR() const;
    float span() const;

    engine::Ref<HoverObject> manager;
    std::optional<engine::Bounds> targetBox;
};

} // namespace game
