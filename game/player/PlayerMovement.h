#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "toolkit/core/MonoValues.h"
#include "toolkit/core/RangeF.h"

namespace engine {
class SplineFollower;
}

namespace game {

// Reads the fight stops from the path and sets the follower's speed every frame: full
// speed × minSpeedC at a stop, rising in a straight line to full speed at slowDistance.
class PlayerMovement : public toolkit::MonoValues {
public:
    // Engine hooks
    void Awake() override;
    void Start() override;
    void Update() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    // Following
    void StartFollowPath();
    void StopFollowPath();
    void AdjustSpeed();

    // Distance in world units from the player to the nearest stop, reckoned from the
    // difference of fractions along the path.
    float DistanceToStop() const;

    template <class V>
    void Fields(V& v) {
        v("slowDistance", slowDistance);
        v("minSpeedC", minSpeedC);
    }

    engine::Ref<engine::SplineFollower> follower;
    float slowDistance = 0.f;
    float minSpeedC = 1.f;
    toolkit::RangeF speedRange;  // (full speed × minSpeedC, full speed)
    float length = 0.f;          // of the whole path spline
    std::vector<double> Stops;   // fractions along the path, in the spline's order

private:
    void ReadStops();
    bool stopsRead_ = false;
};

} // namespace game
