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
    MoveToWalk(false, false);
}

void CameraMove::MoveToWalk(bool wave, bool anim) {
    if (wave) StartWalk();
    MoveTo(wave ? walkOri : followOri, anim ? followTime : 0.f, OnFollow);
}

void CameraMove::MoveToFight(bool anim) { MoveTo(fightOri, anim ? fightTime : 0.f, OnFight); }

void CameraMove::StartWalk() {
    if (walk) walk->StartWalk();
}

void CameraMove::EndWalk() {
    if (walk) walk->EndWalk();
}

void CameraMove::MoveTo(const toolkit::Orientation& orient, float time, const engine::Event<>& callback) {
    const engine::Event<> handlers = callback;
    moveTwn.Kill();
    if (time > 0.f) {
        // The framing is tweened beneath the sway: the move ends on the authored
        // orientation and the sway's roll stays on top of it all the way.
        const Vector3 fromPos = LocalPosition();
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
