/*
 * Slows the spline follower near the path's stops and lets it run at full speed away from them.
 * Awake takes the follower and derives the speed range, ReadStops copies the stop fractions from
 * the path's first trigger group, and each Update turns the distance to the nearest stop into a
 * new follow speed.
 */
#include "game/player/PlayerMovement.h"

#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "game/core/Fast.h"
#include "game/player/PathManager.h"
#include "toolkit/ext/Handy.h"
#include "toolkit/ext/ListExt.h"

namespace game {

SKY_COMPONENT(PlayerMovement, toolkit::MonoValues);

namespace {
engine::SplineComputer* PathSpline() {
    PathManager* path = Fast::path();
    return path ? path->SplineComp.get() : nullptr;
}
} // namespace

void PlayerMovement::Awake() {
    follower.Reset(GetComponent<engine::SplineFollower>());
    // Read once, before AdjustSpeed begins overwriting the follower's speed; a later read would
    // take a slowed value for full speed. With a speed of 10 and minSpeedC 0.3 the range is 3 to
    // 10.
    const float fullSpeed = follower ? follower->followSpeed() : 0.f;
    speedRange = toolkit::RangeF(fullSpeed * minSpeedC, fullSpeed);
    ReadStops();
}

void PlayerMovement::Start() {
    // The path may have been created after the player.
    if (!stopsRead_) ReadStops();
    if (engine::SplineComputer* spline = PathSpline()) length = static_cast<float>(spline->Length());
}

void PlayerMovement::Update() { AdjustSpeed(); }

void PlayerMovement::ReadStops() {
    engine::SplineComputer* spline = PathSpline();
    if (!spline) return;
    // Set even when the path turns out to have no triggers, so Start retries only if the spline
    // itself was missing.
    stopsRead_ = true;
    // A player template placed in a level runs on the level's path unless told otherwise.
    if (follower && !follower->spline()) follower->SetSpline(spline);
    Stops.clear();
    const auto& groups = spline->triggerGroups();
    if (groups.empty()) return;
    for (const engine::SplineTrigger& t : groups.front().triggers) Stops.push_back(t.position);
}

void PlayerMovement::StartFollowPath() {
    if (follower) follower->SetFollow(true);
}

void PlayerMovement::StopFollowPath() {
    if (follower) follower->SetFollow(false);
}

float PlayerMovement::DistanceToStop() const {
    engine::SplineComputer* spline = follower ? follower->spline() : nullptr;
    if (!spline) return 0.f;
    const double p = spline->Project(Position(), 0.0, 1.0);
    // Without stops the path's start, fraction 0, stands in for one. With stops 0.2 and 0.6, the
    // player at 0.5 and length 100, 0.6 is nearest and the result is 10.
    const double s = Stops.empty()
                         ? 0.0
                         : toolkit::ListExt::Lowest(Stops, toolkit::FloatExtract<double>([p](const double& stop) {
                               return static_cast<float>(std::abs(stop - p));
                           }));
    return static_cast<float>(std::abs(s - p) * static_cast<double>(length));
}

void PlayerMovement::AdjustSpeed() {
    if (!follower) return;
    const float t = toolkit::Handy::InverseLerp(0.f, slowDistance, DistanceToStop());
    follower->SetFollowSpeed(speedRange.Lerp(t));
}

void PlayerMovement::ConfigurationFaults(std::vector<std::string>& faults) const {
    if (!GetComponent<engine::SplineFollower>()) faults.push_back("no SplineFollower on the player");
}

} // namespace game
