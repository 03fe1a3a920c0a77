#pragma once
#include "engine/core/Object.h"
#include "toolkit/core/MonoValues.h"

namespace game {

class PikemanManager;

// A running pikeman's approach: each frame it turns toward the character about the
// vertical axis and moves straight at the character's ground-plane position, never
// past it. The position is written directly; obstacles are ignored.
class PikemanAttack : public toolkit::MonoValues {
public:
    void Awake() override;
    void Update() override;

    void AttackPlayer();  // FaceToPlayer, then MoveOnPlayer
    void FaceToPlayer();
    void MoveOnPlayer();

    // The yaw that faces a character lying at angle a (degrees from +x toward +z).
    static float TargetYaw(float a) { return 360.f - a - 90.f; }

    const toolkit::MonoValues* player() const;  // the player's root
    bool onAttack() const;

    template <class V>
    void Fields(V& v) {
        v("moveSpeed", moveSpeed);
        v("faceSpeed", faceSpeed);
    }

    float moveSpeed = 3.f;    // world units per second
    float faceSpeed = 360.f;  // degrees per second

private:
    engine::Ref<PikemanManager> manager;
};

} // namespace game
