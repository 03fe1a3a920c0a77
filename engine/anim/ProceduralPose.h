#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorPose.h"
#include "engine/core/Component.h"
#include "engine/data/FieldReader.h"

namespace engine {

// A pose made of simple limb motions, for a body without authored clips. Sits beside the
// Animator that drives it. Each motion turns one object below this one (a leg, an arm)
// about an axis of its own, away from the rotation it had when the pose first ran:
//
//   angle = amplitude × weight × wave
//   wave  = sin(360° × frequency × t + phase), or 1 with frequency 0 (a steady offset)
//
// The weight comes from the motion's parameter, by its type on the animator:
//   none     1
//   Float    its value (a run cycle scaled by "Move"); Int likewise
//   Bool     eases to 1 while set and back to 0, over `duration` (a fall pose)
//   Trigger  0 until the trigger is set; then, consumed, a rise and fall sin(180° × u)
//            over `duration` (a "Shoot" raising an arm), or 1 from then on when
//            `duration` is 0 (a "Run" that starts a loop). A trigger motion's wave counts
//            t from the trigger; the others use the animator's clock.
//
// Motions of one limb add up in the order listed. A motion whose limb or parameter is
// missing does nothing (ConfigurationFaults names it).
//   "motions": [{"child": "LegL", "axis": [1, 0, 0], "amplitude": 30, "frequency": 1.5,
//                "phase": 0, "parameter": "Move"}, ...]
class ProceduralPose : public Component, public AnimatorPose {
public:
    void ApplyPose(Animator& animator, float time, float deltaTime) override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    struct Motion {
        std::string child;                // path below this object; empty: this object
        Vector3     axis{1.f, 0.f, 0.f};  // in the limb's own frame
        float       amplitude = 0.f;      // degrees
        float       frequency = 0.f;      // cycles per second
        float       phase = 0.f;          // degrees
        std::string parameter;            // animator parameter; empty: full weight
        float       duration = 0.f;       // seconds: a trigger's motion, a bool's blend

        template <class V>
        void Fields(V& v) {
            v("child", child);
            v("axis", axis);
            v("amplitude", amplitude);
            v("frequency", frequency);
            v("phase", phase);
            v("parameter", parameter);
            v("duration", duration);
        }
    };

    template <class V>
    void Fields(V& v) {
        v("motions", motions);
        if constexpr (std::is_same_v<V, FieldReader>) bound_ = false;
    }

    std::vector<Motion> motions;

private:
    struct Limb {
        Ref<SceneObject> object;
        Quaternion       rest{1.f, 0.f, 0.f, 0.f};
    };
    struct MotionState {
        int                  limb = -1;  // into limbs_; -1: the motion does nothing
        int                  hash = 0;
        float                blend = 0.f;
        std::optional<float> firedAt;  // animator time of the trigger
    };

    std::vector<Limb>        limbs_;
    std::vector<MotionState> states_;  // one per motion
    bool                     bound_ = false;
    // Working lists of ApplyPose, kept so that a frame allocates nothing.
    std::vector<std::pair<int, bool>> firedScratch_;
    std::vector<Quaternion>           posesScratch_;

    // Finds the limbs and takes their rest rotations; on the first pose after a change.
    void Bind();
    float Weight(Animator& animator, const Motion& m, MotionState& s, float time, float deltaTime) const;
};

} // namespace engine
