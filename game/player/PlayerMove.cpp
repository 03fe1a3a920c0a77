/*
 * Passes the follower's current speed to the body's animator each frame. PlayerManager supplies
 * the body, and a missing manager, body or animator skips the write.
 */
#include "game/player/PlayerMove.h"

#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerManager.h"
#include "toolkit/ext/Handy.h"

namespace game {

SKY_COMPONENT(PlayerMove, toolkit::MonoValues);

void PlayerMove::Awake() {
    manager.Reset(GetComponent<PlayerManager>());
    follower.Reset(GetComponent<engine::SplineFollower>());
}

// Running after the updates means the speed PlayerMovement set in this frame is the one read.
void PlayerMove::LateUpdate() {
    if (OnMove) UpdateRunAnimation();
}

float PlayerMove::MoveValue() const {
    if (!follower || !follower->follow()) return 0.f;
    // With a runSpeed of 8, a follow speed of 6 gives 0.75.
    return toolkit::Handy::InverseLerp(0.f, runSpeed, follower->followSpeed());
}

void PlayerMove::UpdateRunAnimation() {
    PlayerBody* body = manager ? manager->Body() : nullptr;
    if (!body || !body->animator) return;
    body->animator->SetFloat(moveHash, MoveValue());
}

} // namespace game
