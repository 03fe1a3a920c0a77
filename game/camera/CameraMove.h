#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/Service.h"
#include "toolkit/core/Orientation.h"

namespace game {

class CameraWalk;

// Moves the camera between its three authored framings, local to its parent: follow
// (between islands), walk (between waves, with the sway) and fight (while aiming). Each
// move is a tween whose end is announced through OnFollow or OnFight, then through the
// completion its caller gave; a new move stops the running one, whose handlers then
// never run. The walk sway (CameraWalk) rolls on
// top of the framing, so a move and the sway can run together.
class CameraMove : public Service<CameraMove> {
public:
    // The handler type of the two events.
    using CameraUpdate = std::function<void()>;

    static engine::WorldEvent<> OnFollow;  // a move to the follow or walk framing has ended
    static engine::WorldEvent<> OnFight;   // a move to the fight framing has ended

    // Engine hooks
    void Awake() override;  // puts the camera on followOri at once

    // Framings
    void MoveToWalk(bool wave, bool anim, const engine::Event<>& done = {});
    void MoveToFight(bool anim, const engine::Event<>& done = {});
    void StartWalk();
    void EndWalk();
    // Runs the handlers registered at the time of the call, at the end of the move (at
    // once for a time of 0).
    void MoveTo(const toolkit::Orientation& orient, float time, const engine::Event<>& callback);

    // Authoring: copy the current local placement into a framing, or apply one.
    void FillFollowField() { followOri = LocalOrientation(); }
    void FillFightField() { fightOri = LocalOrientation(); }
    void FillWalkField() { walkOri = LocalOrientation(); }
    void ExtractFollowField() { SetLocalOrientation(followOri); }
    void ExtractFightField() { SetLocalOrientation(fightOri); }
    void ExtractWalkField() { SetLocalOrientation(walkOri); }

    template <class V>
    void Fields(V& v) {
        v("followOri", followOri);
        v("fightOri", fightOri);
        v("walkOri", walkOri);
        v("followTime", followTime);
        v("fightTime", fightTime);
        v("walkTime", walkTime);
    }

    engine::Ref<CameraWalk> walk;
    toolkit::Orientation followOri;
    toolkit::Orientation fightOri;
    toolkit::Orientation walkOri;
    float followTime = 0.f;
    float fightTime = 0.f;
    float walkTime = 0.f;  // kept with the data; no move reads it
    engine::TweenHandle moveTwn;

private:
    // The framing part of the local rotation (the sway's roll taken off), and placing a
    // framing with the sway's roll put back on top.
    Quaternion FramingRotation() const;
    void PlaceFraming(const Vector3& position, const Quaternion& rotation);
};

} // namespace game
