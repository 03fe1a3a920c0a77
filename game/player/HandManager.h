#pragma once
#include "engine/core/Component.h"

namespace game {

class ShowHand;
class DirectHand;
class BeamCast;
class HandPivot;

// The hand's front: shown, hidden, taking input or not.
class HandManager : public engine::Component {
public:
    void Awake() override;

    void ShowHand();     // when the camera reaches the fight framing
    void PreHideHand();  // stop taking input at once, stay in place
    void HideHand();     // stop taking input and slide away

    bool onTouch() const;
    bool onBeam() const;  // the beam is shown

    engine::Ref<game::ShowHand> show;
    engine::Ref<DirectHand> direct;
    engine::Ref<BeamCast> beam;
    engine::Ref<HandPivot> Pivot;
    bool IsActive = false;
};

} // namespace game
