#pragma once
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "toolkit/core/Orientation.h"

namespace engine {
class Transform;
}

namespace toolkit {

// Tweens of a transform to an Orientation: a sequence in which a position tween and a
// rotation tween (the shortest way round) run together over the same time with the same
// easing. The sequence and its tweens target the transform's scene object, and end
// without completing if the object is destroyed.
struct TweenExt {
    static engine::Sequence DOOrient(engine::Transform& t, const Orientation& orient, float duration,
                                     engine::Ease ease = engine::Ease::Linear);
    // Local position and local rotation: how the camera moves between its framings.
    static engine::Sequence DOLocalOrient(engine::Transform& t, const Orientation& orient, float duration,
                                          engine::Ease ease = engine::Ease::Linear);
};

} // namespace toolkit
