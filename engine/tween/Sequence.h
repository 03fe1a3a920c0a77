#pragma once
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

// A handle to a sequence: a timeline of tweens played as one tween. Made by
// TweenManager::NewSequence and built in the same frame, before it first advances;
// later building does nothing. The tweens added belong to the sequence from then on:
// they no longer run on their own, and killing the sequence kills them.
//
// Each nested tween starts when the timeline reaches it (a To tween reads its start value
// then, once; loops replay the captured values). SetEase on a sequence maps the whole
// timeline's time through the curve; a sequence's own default ease is linear.
class Sequence : public TweenHandle {
public:
    Sequence() = default;

    // Building (each returns this sequence). A tween is taken only if it has not started
    // or moved and belongs to no other sequence; one looping for ever plays once.
    Sequence Append(const TweenHandle& tween);   // after everything so far
    Sequence Join(const TweenHandle& tween);     // at the same time as the last one added
    Sequence AppendInterval(float seconds);
    Sequence AppendCallback(std::function<void()> callback);

private:
    friend class TweenManager;
    explicit Sequence(std::weak_ptr<TweenCore> core) : TweenHandle(std::move(core)) {}
};

} // namespace engine
