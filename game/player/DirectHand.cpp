/*
 * Turns pointer drags into pivot angles, which BeamCast reads for its direction. Update sends each
 * frame to the press, hold or release handler, and to ResetTouch when the game is not playing or
 * the hand is inactive. A press stores lastPos, each held frame turns the pivot by the movement
 * since then, limits it and moves lastPos on.
 */
#include "game/player/DirectHand.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "game/player/BeamCast.h"
#include "game/player/HandManager.h"
#include "game/player/HandPivot.h"
#include "toolkit/ext/ValueExt.h"

namespace game {

SKY_COMPONENT(DirectHand, toolkit::MonoValues);

namespace {
engine::Vector2 PointerXY() {
    const engine::Vector3 p = Fast::TouchPos();
    return DirectHand::ToAimUnits({p.x, p.y});
}

// At least 1, because ToAimUnits divides by it.
float ScreenHeight() { return static_cast<float>(std::max(1, engine::Screen::height())); }
} // namespace

void DirectHand::Awake() {
    manager.Reset(GetComponent<HandManager>());
    beam.Reset(GetComponent<BeamCast>());
    gameCleaned_ = GameSession::GameCleaned.Subscribe(this, &DirectHand::Clean);
}

void DirectHand::Update() {
    if (Fast::GamePlaying() && isActive()) {
        if (Fast::TouchDown()) {
            HandleTouchDown();
            return;
        }
        if (!Fast::TouchUp()) {
            // A pointer pressed while the hand was inactive has no drag to continue, so it turns
            // nothing until the next press.
            if (OnTouch) HandleTouchUpdate();
            return;
        }
        HandleTouchUp();
        return;
    }
    ResetTouch();
}

HandPivot* DirectHand::pivot() const { return manager ? manager->Pivot.get() : nullptr; }

bool DirectHand::isActive() const { return manager && manager->IsActive; }

engine::Vector2 DirectHand::QuantizeAim(const Vector2& aimPosition) {
    // Rounds to the nearest 1/64: 100.01 becomes 6400.64, then 6401, then 100.015625.
    return glm::round(aimPosition * kAimQuantum) / kAimQuantum;
}

engine::Vector2 DirectHand::ToAimUnits(const Vector2& screenPosition) {
    // The rounding takes back what the trip through another screen's pixels changed.
    return QuantizeAim(screenPosition * (kAimScreenHeight / ScreenHeight()));
}

engine::Vector2 DirectHand::FromAimUnits(const Vector2& aimPosition) { return aimPosition * (ScreenHeight() / kAimScreenHeight); }

float DirectHand::AimStep() {
    // Bit for bit the frame time of a 60 fps frame (frame time times time scale).
    return engine::Time::timeScale() * kAimFrameTime;
}

void DirectHand::HandleTouchDown() {
    OnTouch = true;
    lastPos = PointerXY();
    if (beam) beam->ShowBeam();
}

void DirectHand::HandleTouchUpdate() {
    HandPivot* p = pivot();
    if (!p) return;
    const Vector2 pos = PointerXY();
    const float dx = pos.x - lastPos.x;
    const float dy = pos.y - lastPos.y;
    const float step = AimStep();
    const Vector3 a = p->LocalAngles();
    // Horizontal drags change yaw (y) and vertical ones pitch (x), subtracted since a lower pitch
    // lifts the beam. With speedByX at 60 and time scale 1, a drag of 10 units turns the hand 10
    // degrees.
    p->SetLocalAngles(Vector3(a.x - dy * speedByY * step, a.y + dx * speedByX * step, a.z));
    RestrictAngles();
    lastPos = PointerXY();
}

void DirectHand::RestrictAngles() {
    HandPivot* p = pivot();
    if (!p) return;
    // The limits are compared with signed angles, so each side stops at its own edge: with
    // angleByY at 40, a pitch of -50 is set to -40. Roll is set back to zero every time.
    const Vector3 arced = p->GetLocalArcedAngles();
    if (std::abs(arced.x) > angleByY) p->SetLocalAngleX(angleByY * static_cast<float>(toolkit::ValueExt::Sign(arced.x)));
    if (std::abs(arced.y) > angleByX) p->SetLocalAngleY(angleByX * static_cast<float>(toolkit::ValueExt::Sign(arced.y)));
    p->SetLocalAngleZ(0.f);
}

void DirectHand::HandleTouchUp() { ResetTouch(); }

void DirectHand::ResetTouch() {
    OnTouch = false;
    if (beam) beam->HideBeam();
}

void DirectHand::Clean() { ResetTouch(); }

} // namespace game
