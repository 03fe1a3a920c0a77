#include "game/autoplay/AutoFinger.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/autoplay/AutoAim.h"
#include "game/autoplay/AutoView.h"
#include "game/player/BeamCast.h"
#include "game/player/DirectHand.h"
#include "game/player/HandPivot.h"
#include "game/player/PlayerManager.h"

namespace game {

using engine::PointerEvent;
using engine::Vector2;
using engine::Vector3;

Vector2 AutoFinger::HomePosition() { return {kHomeX, kHomeY}; }

Vector2 AutoFinger::PressPosition(const AutoView& v) const {
    // The spot that, from the pivot straight ahead, is as far as the drag to its present
    // angles: every later drag then keeps to the pivot's range around the home position.
    const Vector3 a = v.pivot->GetLocalArcedAngles();
    const Vector2 offset = AutoAim::DragFor(Vector2(a.x, a.y), v.direct->speedByX, v.direct->speedByY,
                                            engine::Time::deltaTime());
    const Vector2 reach(kReachX, kReachY);
    return DirectHand::QuantizeAim(HomePosition() + glm::clamp(offset, -reach, reach));
}

void AutoFinger::Press(const AutoView& v, std::vector<PointerEvent>& out) {
    finger_ = PressPosition(v);
    out.push_back({PointerEvent::Type::Down, 0, DirectHand::FromAimUnits(finger_)});
    down_ = true;
    ++presses_;
}

void AutoFinger::Release(std::vector<PointerEvent>& out) {
    out.push_back({PointerEvent::Type::Up, 0, DirectHand::FromAimUnits(finger_)});
    down_ = false;
}

void AutoFinger::AimAt(const AutoView& v, const Vector3& point, float speed, std::vector<PointerEvent>& out) {
    auto want = AutoAim::PivotAngles(point - v.BeamStart(), v.player->transform().forward(), v.beam->anglesOffsetC);
    if (!want) return;
    // Just inside the hand's limits, so that the drag never pushes against them.
    want->x = std::clamp(want->x, -v.direct->angleByY * kLimitShare, v.direct->angleByY * kLimitShare);
    want->y = std::clamp(want->y, -v.direct->angleByX * kLimitShare, v.direct->angleByX * kLimitShare);
    const Vector3 now = v.pivot->GetLocalArcedAngles();
    const Vector2 change = (*want - Vector2(now.x, now.y)) * kApproach;
    Vector2 drag = AutoAim::DragFor(change, v.direct->speedByX, v.direct->speedByY, DirectHand::AimStep());
    const float len = glm::length(drag);
    // A finger's speed is per second: a slow frame (a busy phone) lets it go further.
    const float frames = engine::Time::unscaledDeltaTime() / DirectHand::kAimFrameTime;
    const float maxStep = kMaxStep * frames * speed;
    if (len > maxStep) drag *= maxStep / len;
    if (len < 0.01f) return;
    // The finger keeps within reach of the home position, the same on every screen, so
    // that the screen's size never changes play; the screen's own edge is for screens
    // too small for that reach.
    const Vector2 home = HomePosition();
    const Vector2 screen = DirectHand::ToAimUnits(
        Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())));
    const Vector2 reach(kReachX, kReachY);
    finger_ = DirectHand::QuantizeAim(
        glm::clamp(glm::clamp(finger_ + drag, home - reach, home + reach), Vector2(1.f), screen - Vector2(1.f)));
    out.push_back({PointerEvent::Type::Move, 0, DirectHand::FromAimUnits(finger_)});
}

} // namespace game
