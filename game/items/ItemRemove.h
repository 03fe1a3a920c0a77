#pragma once
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace game {

// The removal of an island item: shrink to nothing, then destroy the object. Runs once.
class ItemRemove : public engine::Component {
public:
    void WipeOut();

    bool OnRemove = false;

private:
    float hideTime = 0.25f;
    engine::TweenHandle tween_;
};

} // namespace game
