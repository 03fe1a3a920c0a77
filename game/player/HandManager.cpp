/*
 * Shows and hides the hand, decides when it takes input and gives it a first aim. Awake collects
 * the companions that the other methods use. ShowHand aims before the slide starts, and IsActive
 * turns true only when the slide reports its end. AimAtFight and CanAimAt both get their angles
 * from BeamCast and measure them against DirectHand's limits.
 */
#include "game/player/HandManager.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "game/core/Fast.h"
#include "game/hover/HoverObject.h"
#include "game/items/Island.h"
#include "game/player/BeamCast.h"
#include "game/player/DirectHand.h"
#include "game/player/HandPivot.h"
#include "game/player/ShowHand.h"

namespace game {

SKY_COMPONENT(HandManager, engine::Component);

namespace {
constexpr const char* kPivotChild = "Pivot";

// Shared by Awake and ConfigurationFaults, so the check looks for the pivot exactly as the game
// does.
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

void HandManager::AimAtFight() {
    HandPivot* pivot = Pivot.get();
    const Island* island = Fast::island();
    if (!pivot || !beam || !direct || !show || !island) return;
    const HoverObject* nearest = island->NearestStanding(gameObject().transform().position());
    if (!nearest) return;
    // The hand is still below its resting height: aim from where the beam will start.
    const engine::Vector3 lift(0.f, show->ShownOffset(), 0.f);
    // Lowering the target by the lift gives the same direction as raising the start: with the
    // start at 0, a lift of 1 and a target at 2, the difference in height is 1 either way.
    auto angles = beam->PivotAnglesTo(nearest->BodyPosition() - lift + engine::Vector3(0.f, kAimHeight, 0.f));
    if (!angles) return;
    // A target outside the limits is aimed at as closely as they allow, whereas CanAimAt refuses
    // it. angleByY limits the pitch and angleByX the yaw.
    const float pitch = std::clamp(angles->x, -direct->angleByY, direct->angleByY);
    const float yaw = std::clamp(angles->y, -direct->angleByX, direct->angleByX);
    pivot->SetLocalAngles(engine::Vector3(pitch, yaw, 0.f));
}

void HandManager::ShowHand() {
    if (!show) return;
    // A hand that already counts as shown keeps the aim the player gave it.
    if (!show->IsShown) AimAtFight();
    engine::Ref<HandManager> self(this);
    show->Show(true, [self] {
        if (self) self->IsActive = true;
    });
}

// DirectHand reads this flag in its Update, which then ends the drag and hides the beam, pushing
// whatever still hovers.
void HandManager::PreHideHand() { IsActive = false; }

void HandManager::HideHand() {
    IsActive = false;
    if (show) show->Hide(true, {});
}

bool HandManager::CanAimAt(const engine::Vector3& point) const {
    if (!beam || !direct) return false;
    const auto a = beam->PivotAnglesTo(point);
    return a && std::abs(a->x) <= direct->angleByY && std::abs(a->y) <= direct->angleByX;
}

bool HandManager::onTouch() const { return direct && direct->OnTouch; }

bool HandManager::onBeam() const { return beam && beam->IsShown; }

} // namespace game
