#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "toolkit/core/MonoValues.h"

namespace engine {
class SplineFollower;
}

namespace game {

class PlayerManager;

// Feeds the running speed to the body's animation controller as the float "Move":
// the follow speed over runSpeed, clamped to 0..1, and 0 while the player is halted.
class PlayerMove : public toolkit::MonoValues {
public:
    // Engine hooks
    void Awake() override;  // takes manager and follower
    void LateUpdate() override;

    // The run-animation update; runs after each frame's updates while OnMove is set.
    virtual void UpdateRunAnimation();
    // The value written to "Move" now.
    float MoveValue() const;

    template <class V>
    void Fields(V& v) {
        v("runSpeed", runSpeed);
    }

    int moveHash = engine::Animator::StringToHash("Move");
    engine::Ref<PlayerManager> manager;
    engine::Ref<engine::SplineFollower> follower;
    float runSpeed = 0.f;
    bool OnMove = true;
};

} // namespace game
