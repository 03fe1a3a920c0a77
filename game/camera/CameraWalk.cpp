#include "game/camera/CameraWalk.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace game {

SKY_COMPONENT(CameraWalk, toolkit::MonoValues);

using engine::Ease;
using engine::TransformTweens;

void CameraWalk::StartWalk() {
    if (OnWalk) return;
    OnWalk = true;
    angleRef = LocalAngleZ();
    Vector3 target = LocalAngles();
    target.z += shakeAngle;
    shakeTween.Kill();
    engine::Ref<CameraWalk> self(this);
    shakeTween = TransformTweens::DOLocalRotate(transform(), target, shakeTime * 0.5f)
                     .SetEase(Ease::InOutQuad)
                     .OnComplete([self] {
                         if (self) self->ContinueWalkShake();
                     });
}

void CameraWalk::ContinueWalkShake() {
    engine::TweenManager* tweens = engine::TweenManager::Current();
    if (!tweens) return;
    const Vector3 a = LocalAngles();
    Vector3 b = a;
    b.z -= 2.f * shakeAngle;
    engine::Sequence swing = tweens->NewSequence();
    swing.Append(TransformTweens::DOLocalRotate(transform(), b, shakeTime).SetEase(Ease::InOutQuad))
        .Append(TransformTweens::DOLocalRotate(transform(), a, shakeTime).SetEase(Ease::InOutQuad));
    swing.SetLoops(-1).SetEase(Ease::Linear);
    swing.SetTarget(&gameObject());
    shakeTween.Kill();
    shakeTween = swing;
}

void CameraWalk::EndWalk() {
    if (!OnWalk) return;
    OnWalk = false;
    Vector3 target = LocalAngles();
    target.z = angleRef;
    shakeTween.Kill();
    shakeTween = TransformTweens::DOLocalRotate(transform(), target, shakeTime * 0.5f).SetEase(Ease::InOutQuad);
}

} // namespace game
