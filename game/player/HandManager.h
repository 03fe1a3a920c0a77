#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ShowHand;
class DirectHand;
class BeamCast;
class HandPivot;

// The hand's front: shown, hidden, taking input or not.
//
//   Hidden --ShowHand()--> sliding in --slide ends--> shown and active
//   shown --PreHideHand()--> shown, inactive --HideHand()--> sliding out --> Hidden
//
// The hand takes input only while IsActive; the hidden hand's object is inactive, so
// none of its components runs per frame then.
class HandManager : public engine::Component {
public:
    // Engine hooks
    void Awake() override;  // takes its companions, then hides the hand at once
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    // Showing and hiding
    void ShowHand();     // when the camera reaches the fight framing; aims first (AimAtFight)
    // Points the pivot at the nearest standing enemy of the wave in play (within the
    // hand's limits), so that a fight never starts with the aim where the last drag
    // left it, often in the sky; nothing without such an enemy.
    void AimAtFight();
    void PreHideHand();  // stop taking input at once, stay in place
    void HideHand();     // stop taking input and slide away

    // The beam can be aimed at `point` within the hand's limits.
    bool CanAimAt(const engine::Vector3& point) const;

    bool onTouch() const;
    bool onBeam() const;  // the beam is shown

    engine::Ref<game::ShowHand> show;
    engine::Ref<DirectHand> direct;
    engine::Ref<BeamCast> beam;
    engine::Ref<HandPivot> Pivot;
    bool IsActive = false;

    // Above an enemy's body position (its ragdoll's root, at the hips) the aim goes to.
    static constexpr float kAimHeight = 0.25f;
};

} // namespace game
