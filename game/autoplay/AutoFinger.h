#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"

namespace game {

struct AutoView;

// The autoplayer's finger: where it presses, how it drags the beam towards a point, and
// its lift. It works in the hand's aim units (DirectHand::ToAimUnits), on the aim's own
// steps, and presses at the screen's pixels for them: the hand then reads the very same
// drags on every screen, so the screen's size never changes play.
class AutoFinger {
public:
    // The middle of where presses land, in aim units from the bottom left, and how far
    // from it the finger goes: room for the pivot's whole range at the drag speeds of the
    // shipped hand.
    static constexpr float kHomeX = 210.f, kHomeY = 320.f;
    static constexpr float kReachX = 200.f, kReachY = 300.f;
    static constexpr float kMaxStep = 70.f;   // aim units a finger moves at most in a 60 fps frame
    static constexpr float kApproach = 0.6f;  // share of the remaining turn taken per frame
    static constexpr float kLimitShare = 0.99f;  // of the hand's angle limits the drag aims within

    static engine::Vector2 HomePosition();

    bool down() const { return down_; }
    int presses() const { return presses_; }

    void Press(const AutoView& v, std::vector<engine::PointerEvent>& out);
    void Release(std::vector<engine::PointerEvent>& out);
    // One frame's drag turning the beam towards `point`, at `speed` of the finger's speed.
    void AimAt(const AutoView& v, const engine::Vector3& point, float speed, std::vector<engine::PointerEvent>& out);

private:
    engine::Vector2 PressPosition(const AutoView& v) const;

    bool down_ = false;
    engine::Vector2 finger_{0.f};  // in aim units, on the aim's steps
    int presses_ = 0;
};

} // namespace game
