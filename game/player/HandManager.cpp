/*
 * Switches the hand between hidden, shown and taking input. ShowHand does the sliding, while
 * IsActive is the flag DirectHand checks before it reads the pointer. Clearing IsActive makes
 * DirectHand drop its drag and hide the beam at its next update.
 */
#include "game/player/HandManager.h"

#include "engine/data/ComponentRegistry.h"
#include "game/player/BeamCast.h"
#include "game/player/DirectHand.h"
#include "game/player/HandPivot.h"
#include "game/player/ShowHand.h"

namespace game {

SKY_COMPONENT(HandManager, engine::Component);

namespace {
constexpr const char* kPivotChild = "Pivot";

// Used by both Awake and the configuration check, so the two agree on what counts as a pivot.
HandPivot* FindPivot(const engine::SceneObject& hand) {
    engine::SceneObject* child = hand.FindChild(kPivotChild);
    return child ? child->GetComponent<HandPivot>() : nullptr;
}
} // namespace

void HandManager::Awake() {
    Pivot.Reset(FindPivot(gameObject()));
    show.Reset(GetComponent<game::ShowHand>());
    direct.Reset(GetComponent<DirectHand>());
    beam.Reset(GetComponent<BeamCast>());
    // ShowHand measures its heights on first use, so this works whichever was created first.
    if (show) show->Hide(false, {});
}

void HandManager::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!FindPivot(gameObject())) faults.push_back("no child \"Pivot\" with a HandPivot");
    if (!GetComponent<game::ShowHand>()) faults.push_back("no ShowHand on the hand");
    if (!GetComponent<DirectHand>()) faults.push_back("no DirectHand on the hand");
    if (!GetComponent<BeamCast>()) faults.push_back("no BeamCast on the hand");
}

void HandManager::ShowHand() {
    if (!show) return;
    engine::Ref<HandManager> self(this);
    // Input starts only when the slide has ended. The callback holds a reference it checks, as the
    // hand may be destroyed during the slide.
    show->Show(true, [self] {
        if (self) self->IsActive = true;
    });
}

void HandManager::PreHideHand() { IsActive = false; }

void HandManager::HideHand() {
    // Cleared here too, because a move to the next wave hides the hand without calling PreHideHand
    // first.
    IsActive = false;
    if (show) show->Hide(true, {});
}

bool HandManager::onTouch() const { return direct && direct->OnTouch; }

bool HandManager::onBeam() const { return beam && beam->IsShown; }

} // namespace game
