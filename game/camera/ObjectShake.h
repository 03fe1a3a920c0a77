#pragma once
#include <optional>

#include "engine/core/Routine.h"
#include "game/camera/ShakeParameters.h"
#include "toolkit/core/MonoValues.h"

namespace game {

// Makes one axis of the object's local position or local rotation swing about its rest
// value with a decaying amplitude, then settles it exactly at rest. Not a tween: a timed
// routine moves the value at constant speed between shrinking turning points, in real
// time, so slow motion does not slow it.
//
// From rest the value runs to -amplitude, turns, runs to +(amplitude - Damp), turns,
// runs to -(amplitude - 2 Damp), and so on; once the next turning height would not be
// positive it runs back to rest and is set to it.
class ObjectShake : public toolkit::MonoValues {
public:
    // Shaking
    void MakeShake(const ShakeParameters& prms);  // restores rest first; first step at once
    void ResetShake();                            // stops, puts the axis back at rest
    virtual void Reset();

    // The held parameters
    const ShakeParameters& parms() const { return *shakeParams; }  // only while HasParameters
    bool HasParameters() const { return shakeParams.has_value(); }

    // The shaken value, and its offset from rest. Reads 0 and writes nothing for a type
    // that is neither Move nor Rotate.
    float ShakeValue() const;
    void SetShakeValue(float value);
    float ModifiedValue() const { return ShakeValue() - startValue; }
    void SetModifiedValue(float value) { SetShakeValue(startValue + value); }

    std::optional<ShakeParameters> shakeParams;
    float startValue = 0.f;

private:
    engine::Routine ShakeRoutine();
};

} // namespace game
