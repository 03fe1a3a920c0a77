/*
 * Sways the camera by tweening a stored roll and applying it to the local rotation as increments.
 * StartWalk rolls out to one side, its completion hands over to the looping swing, and EndWalk
 * replaces that with a tween back to the starting roll. These phases share shakeTween, so the old
 * tween is killed before the next one takes its place.
 */
#include "game/camera/CameraWalk.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace game {

SKY_COMPONENT(CameraWalk, toolkit::MonoValues);

using engine::Ease;
using engine::Quaternion;

namespace {
// Euler angles apply z first, so a roll about the local z axis is a right factor.
Quaternion RollBy(float degrees) { return engine::AngleAxis(degrees, engine::Vector3(0.f, 0.f, 1.f)); }
} // namespace

Quaternion CameraWalk::FramingRotation() const { return LocalRotation() * RollBy(-roll_); }

Quaternion CameraWalk::WithSway(const Quaternion& framing) const { return framing * RollBy(roll_); }

void CameraWalk::SetRoll(float roll) {
    // Only the change: whatever else turned the object this frame stays.
    SetLocalRotation(glm::normalize(LocalRotation() * RollBy(roll - roll_)));
    // Stored after the turn, because the difference above needs the old value: going from 1 to 1.5
    // turns the object by 0.5 degrees.
    roll_ = roll;
}

engine::TweenHandle CameraWalk::RollTo(float roll, float duration) {
    engine::Ref<CameraWalk> self(this);
    return engine::TransformTweens::DOFloat(
               *this, [self] { return self ? self->roll_ : 0.f; },
               [self](float v) {
                   if (self) self->SetRoll(v);
               },
               roll, duration)
        .SetEase(Ease::InOutQuad);
}

void CameraWalk::StartWalk() {
    if (OnWalk) return;
    OnWalk = true;
    angleRef = roll_;
    shakeTween.Kill();
    engine::Ref<CameraWalk> self(this);
    shakeTween = RollTo(angleRef + shakeAngle, shakeTime * 0.5f).OnComplete([self] {
        if (self) self->ContinueWalkShake();
    });
}

void CameraWalk::ContinueWalkShake() {
    engine::TweenManager* tweens = engine::TweenManager::Current();
    if (!tweens) return;
    const float a = roll_;
    // The first half-swing ended at angleRef + shakeAngle, so twice the angle back is the opposite
    // side: with rest 0 and shakeAngle 2, a is 2 and b is -2.
    const float b = a - 2.f * shakeAngle;
    engine::Sequence swing = tweens->NewSequence();
    swing.Append(RollTo(b, shakeTime)).Append(RollTo(a, shakeTime));
    swing.SetLoops(-1).SetEase(Ease::Linear);
    swing.SetTarget(&gameObject());
    shakeTween.Kill();
    shakeTween = swing;
}

void CameraWalk::EndWalk() {
    if (!OnWalk) return;
    OnWalk = false;
    shakeTween.Kill();
    // Half a swing's time is used, as on the way out, even if the walk stops near the rest.
    shakeTween = RollTo(angleRef, shakeTime * 0.5f);
}

} // namespace game
