/*
 * Steers a running pikeman by polling the manager's OnAttack flag every frame. While it is set,
 * the pikeman turns, then steps; each half looks the player up itself and does nothing without
 * one.
 */
#include "game/enemies/PikemanAttack.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "game/enemies/PikemanManager.h"
#include "game/core/Fast.h"
#include "toolkit/ext/ValueExt.h"
#include "toolkit/ext/VectorExt.h"

namespace game {

SKY_COMPONENT(PikemanAttack, toolkit::MonoValues);

using toolkit::ValueExt;
using toolkit::VectorExt;

void PikemanAttack::Awake() { manager.Reset(GetComponent<PikemanManager>()); }

void PikemanAttack::Update() {
    if (onAttack()) AttackPlayer();
}

const toolkit::MonoValues* PikemanAttack::player() const { return Fast::playerRoot(); }

bool PikemanAttack::onAttack() const { return manager && manager->OnAttack; }

void PikemanAttack::AttackPlayer() {
    FaceToPlayer();
    MoveOnPlayer();
}

void PikemanAttack::FaceToPlayer() {
    const toolkit::MonoValues* target = player();
    if (!target) return;
    const float a = ValueExt::NormalizedDegs(VectorExt::FindAngle(PositionXZ(), target->PositionXZ()));
    // Turns by at most one frame's share of faceSpeed. TargetYaw converts the ground angle: a = 90
    // gives 360 - 90 - 90 = 180.
    SetAngleY(engine::MoveTowardsAngle(AngleY(), TargetYaw(a), ValueExt::DTimed(faceSpeed)));
}

void PikemanAttack::MoveOnPlayer() {
    const toolkit::MonoValues* target = player();
    if (!target) return;
    const Vector2 c = target->PositionXZ();
    const Vector2 d = PositionXZ() - c;
    // Clamped at 0 so a long frame lands on the player: 0.04 away with a step of 0.06 leaves 0,
    // not -0.02.
    const float length = std::max(glm::length(d) - ValueExt::DTimed(moveSpeed), 0.f);
    SetPositionXZ(c + VectorExt::NewLength(d, length));
}

} // namespace game
