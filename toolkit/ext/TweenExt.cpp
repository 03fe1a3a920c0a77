/*
 * Builds sequences that move and turn a transform together, in world or local space. The public
 * functions create both tweens and pass them to one helper, which eases, joins and targets them.
 */
#include "toolkit/ext/TweenExt.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace toolkit {

using engine::TransformTweens;

namespace {
engine::Sequence Joined(engine::Transform& t, const engine::TweenHandle& move, const engine::TweenHandle& turn,
                        engine::Ease ease) {
    engine::TweenManager* m = engine::TweenManager::Current();
    // Without a current manager there is nothing to create a sequence from, so the caller gets a
    // default one.
    if (!m) return {};
    engine::Sequence s = m->NewSequence();
    // Easing is set on copies because the handles arrive as const references. Append comes first,
    // as Join runs its tween alongside the one last appended.
    s.Append(engine::TweenHandle(move).SetEase(ease)).Join(engine::TweenHandle(turn).SetEase(ease));
    s.SetTarget(&t.gameObject());
    return s;
}
} // namespace

engine::Sequence TweenExt::DOOrient(engine::Transform& t, const Orientation& orient, float duration,
                                    engine::Ease ease) {
    return Joined(t, TransformTweens::DOMove(t, orient.position, duration),
                  TransformTweens::DORotate(t, orient.angles, duration), ease);
}

engine::Sequence TweenExt::DOLocalOrient(engine::Transform& t, const Orientation& orient, float duration,
                                         engine::Ease ease) {
    return Joined(t, TransformTweens::DOLocalMove(t, orient.position, duration),
                  TransformTweens::DOLocalRotate(t, orient.angles, duration), ease);
}

} // namespace toolkit
