/*
 * Moves the camera between framings and reports the end of each move. MoveToWalk and MoveToFight
 * pick the orientation and time and join the static event with the caller's completion; MoveTo
 * then tweens the camera or places it at once. Both paths lay the walk's current roll over the
 * framing, so a running sway survives a move.
 */
#include "game/camera/CameraMove.h"

#include "engine/data/ComponentRegistry.h"
#include "game/camera/CameraWalk.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTween.h"

namespace game {

SKY_COMPONENT(CameraMove, toolkit::MonoValues);

engine::WorldEvent<> CameraMove::OnFollow;
engine::WorldEvent<> CameraMove::OnFight;

void CameraMove::Awake() {
    Service::Awake();
    walk.Reset(GetComponent<CameraWalk>());
    // Comes after walk is fetched, because even an instant move reads its roll.
    MoveToWalk(false, false);
}

namespace {
// The handlers of `announce`, then those of `done`, each as registered now.
engine::Event<> Then(const engine::Event<>& announce, const engine::Event<>& done) {
    if (done.Empty()) return announce;
    engine::Event<> both = announce;
    // Captures the caller's event by value, since the reference may be gone when the move ends.
    both.Add(engine::HandlerId{&done, {}}, [done] { done.Invoke(); });
    return both;
}
} // namespace

void CameraMove::MoveToWalk(bool wave, bool anim, const engine::Event<>& done) {
    // Only the start of the sway is tied to a move; going to another framing does not end it,
    // which takes a call to EndWalk.
    if (wave) StartWalk();
    MoveTo(wave ? walkOri : followOri, anim ? followTime : 0.f, Then(OnFollow, done));
}

void CameraMove::MoveToFight(bool anim, const engine::Event<>& done) {
    MoveTo(fightOri, anim ? fightTime : 0.f, Then(OnFight, done));
}

void CameraMove::StartWalk() {
    if (walk) walk->StartWalk();
}

void CameraMove::EndWalk() {
    if (walk) walk->EndWalk();
}

void CameraMove::MoveTo(const toolkit::Orientation& orient, float time, const engine::Event<>& callback) {
    const engine::Event<> handlers = callback;
    // Stops the old tween before the start is read, so two moves never write the placement
    // together.
    moveTwn.Kill();
    if (time > 0.f) {
        // The framing is tweened beneath the sway: the move ends on the authored
        // orientation and the sway's roll stays on top of it all the way.
        const Vector3 fromPos = LocalPosition();
        // Starts from the rotation without the roll, because PlaceFraming adds the roll at each
        // step and would otherwise count it twice.
        const Quaternion fromRot = FramingRotation();
        const Vector3 toPos = orient.position;
        const Quaternion toRot = engine::EulerToQuat(orient.angles);
        engine::Ref<CameraMove> self(this);
        moveTwn = engine::TransformTweens::DOFloat(
                      *this, [] { return 0.f; },
                      [self, fromPos, fromRot, toPos, toRot](float k) {
                          if (self)
                              self->PlaceFraming(engine::TweenLerp(fromPos, toPos, k), engine::TweenLerp(fromRot, toRot, k));
                      },
                      1.f, time)
                      .SetEase(engine::Ease::InOutQuad);
        moveTwn.OnComplete([handlers] { handlers.Invoke(); });
    } else {
        SetLocalOrientation(orient);
        // The line above wrote the bare framing and wiped out the roll, so a sway in progress is
        // put back.
        if (walk && walk->Roll() != 0.f) SetLocalRotation(walk->WithSway(LocalRotation()));
        handlers.Invoke();
    }
}

CameraMove::Quaternion CameraMove::FramingRotation() const { return walk ? walk->FramingRotation() : LocalRotation(); }

void CameraMove::PlaceFraming(const Vector3& position, const Quaternion& rotation) {
    SetLocalPosition(position);
    SetLocalRotation(walk ? walk->WithSway(rotation) : rotation);
}

} // namespace game
