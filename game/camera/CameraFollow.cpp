/*
 * Trails the player with a leash whose length depends on the player's speed. LateUpdate finds the
 * target, resizes the leash, moves the rig and stores lastPos last, because the speed is measured
 * against the position of the previous update.
 */
#include "game/camera/CameraFollow.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "game/core/Fast.h"
#include "toolkit/ext/Handy.h"

namespace game {

SKY_COMPONENT(CameraFollow, toolkit::MonoValues);

std::optional<engine::Vector3> CameraFollow::ppos() const {
    const toolkit::MonoValues* player = Fast::playerRoot();
    if (!player) return std::nullopt;
    return player->Position();
}

void CameraFollow::DetermineTarget() { Target = ppos(); }

void CameraFollow::LateUpdate() {
    DetermineTarget();
    if (!Target) return;
    const Vector3 t = *Target;
    AdjustRadius(t);
    AdjustPosition(t);
    lastPos = t;
}

void CameraFollow::AdjustRadius(const Vector3& t) {
    if (!lastPos) {
        // There is no earlier position to measure a speed from, so the leash starts at the range's
        // minimum.
        clampRadius = radiusR.Min();
        return;
    }
    const float dt = engine::Time::deltaTime();
    // No time has passed: the speed is unknown, so the leash stays as it is.
    if (dt <= 0.f) return;
    const float speed = glm::distance(*lastPos, t) / dt;
    const float k = toolkit::Handy::InverseLerp(speedR.start, speedR.end, speed);
    const float goal = radiusR.start + (radiusR.end - radiusR.start) * k;
    const float rate = clampRadius < goal ? inflateSpeed : shrinkSpeed;
    const float step = rate * dt;
    // The min and max stop the step at the goal, so a long frame cannot carry the leash past it.
    clampRadius = clampRadius < goal ? std::min(clampRadius + step, goal) : std::max(clampRadius - step, goal);
}

void CameraFollow::AdjustPosition(const Vector3& t) {
    const Vector3 c = cpos();
    const float d = glm::distance(c, t);
    if (d <= clampRadius) return;
    if (d <= outDistance) {
        // Keeps the direction and shortens the offset: at distance 5 with a leash of 4 it is
        // scaled by 0.8.
        SetPosition(t + (c - t) * (clampRadius / d));
        return;
    }
    SetPosition(c + (t - c) * std::clamp(outSnapC, 0.f, 1.f));
}

} // namespace game
