/*
 * Turns limbs by combining simple motions weighted by animator parameters. ApplyPose binds motions
 * to limbs when needed, consumes the triggers, then builds each limb's rotation from its rest
 * rotation and writes it once at the end. Bind and ApplyPose share the limb list and one state per
 * motion; Weight also updates that state as it eases bools and ends trigger motions.
 */
#include "engine/anim/ProceduralPose.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

SKY_COMPONENT(ProceduralPose, Component);

namespace {
constexpr float kPi = 3.14159265358979f;
// Shorter axes count as having no direction; Bind skips them and ConfigurationFaults reports them.
constexpr float kNoAxis = 1e-6f;
} // namespace

void ProceduralPose::ApplyPose(Animator& animator, float time, float deltaTime) {
    // A changed number of motions also forces a new binding, since states are matched to motions
    // by index. Binding resets blends and running triggers, and takes the limbs' current rotations
    // as rest.
    if (!bound_ || states_.size() != motions.size()) Bind();

    // A trigger is consumed once per frame, however many motions listen to it.
    std::vector<std::pair<int, bool>>& fired = firedScratch_;
    fired.clear();
    for (size_t i = 0; i < motions.size(); ++i) {
        MotionState& s = states_[i];
        if (s.limb < 0 || motions[i].parameter.empty() || animator.TypeOf(s.hash) != Animator::ParameterType::Trigger)
            continue;
        auto it = std::find_if(fired.begin(), fired.end(), [&](const auto& f) { return f.first == s.hash; });
        // The first listener consumes the trigger and the rest reuse its recorded answer;
        // consuming it again would give them false. Firing during a running motion restarts it.
        if (it == fired.end()) it = fired.insert(fired.end(), {s.hash, animator.ConsumeTrigger(s.hash)});
        if (it->second) s.firedAt = time;
    }

    std::vector<Quaternion>& poses = posesScratch_;
    poses.clear();
    // Starting from rest each frame keeps the rotations from piling up over time.
    for (const Limb& limb : limbs_) poses.push_back(limb.rest);
    for (size_t i = 0; i < motions.size(); ++i) {
        const Motion& m = motions[i];
        MotionState& s = states_[i];
        if (s.limb < 0) continue;
        const float weight = Weight(animator, m, s, time, deltaTime);
        // Read after Weight, which may have just cleared firedAt; the weight is then 0, so falling
        // back to the clock has no visible effect.
        const float t = s.firedAt ? time - *s.firedAt : time;
        const float wave = m.frequency != 0.f ? std::sin(2.f * kPi * m.frequency * t + m.phase * kDeg2Rad) : 1.f;
        const float angle = m.amplitude * weight * wave;
        // Multiplying on the right turns about the limb's axis as left by the earlier motions, so
        // list order matters.
        poses[size_t(s.limb)] = poses[size_t(s.limb)] * AngleAxis(angle, m.axis);
    }
    for (size_t l = 0; l < limbs_.size(); ++l)
        if (SceneObject* o = limbs_[l].object.get()) o->transform().SetLocalRotation(poses[l]);
}

void ProceduralPose::ConfigurationFaults(std::vector<std::string>& faults) const {
    const Animator* animator = GetComponent<Animator>();
    if (!animator) faults.push_back("no Animator on this object to drive the pose");
    for (size_t i = 0; i < motions.size(); ++i) {
        const Motion& m = motions[i];
        if (!gameObject().Find(m.child))
            faults.push_back(fmt::format("motions[{}].child: no object \"{}\" below this one", i, m.child));
        if (glm::length(m.axis) < kNoAxis) faults.push_back(fmt::format("motions[{}].axis: must not be zero", i));
        if (animator && !m.parameter.empty() && !animator->HasParameter(m.parameter))
            faults.push_back(fmt::format("motions[{}].parameter: the Animator has no parameter \"{}\"", i, m.parameter));
    }
}

void ProceduralPose::Bind() {
    limbs_.clear();
    states_.assign(motions.size(), MotionState{});
    for (size_t i = 0; i < motions.size(); ++i) {
        const Motion& m = motions[i];
        MotionState& s = states_[i];
        s.hash = Animator::StringToHash(m.parameter);
        SceneObject* o = gameObject().Find(m.child);
        if (!o || glm::length(m.axis) < kNoAxis) continue;
        // Motions of the same object share one limb entry, so its rest rotation is taken once.
        for (size_t l = 0; l < limbs_.size(); ++l)
            if (limbs_[l].object.get() == o) s.limb = int(l);
        if (s.limb < 0) {
            s.limb = int(limbs_.size());
            limbs_.push_back({Ref<SceneObject>(o), o->transform().localRotation()});
        }
    }
    bound_ = true;
}

float ProceduralPose::Weight(Animator& animator, const Motion& m, MotionState& s, float time,
                             float deltaTime) const {
    if (m.parameter.empty()) return 1.f;
    const auto type = animator.TypeOf(s.hash);
    if (!type) return 0.f;
    switch (*type) {
        case Animator::ParameterType::Float: return animator.GetFloat(s.hash);
        case Animator::ParameterType::Int: return float(animator.GetInteger(s.hash));
        case Animator::ParameterType::Bool: {
            const float target = animator.GetBool(s.hash) ? 1.f : 0.f;
            if (m.duration <= 0.f) {
                s.blend = target;
            } else {
                // With duration 0.5 and a frame of 0.1 the step is 0.2, so a full blend takes five
                // frames; min and max stop it overshooting.
                const float step = deltaTime / m.duration;
                s.blend = s.blend < target ? std::min(target, s.blend + step) : std::max(target, s.blend - step);
            }
            return s.blend;
        }
        case Animator::ParameterType::Trigger: {
            if (!s.firedAt) return 0.f;
            if (m.duration <= 0.f) return 1.f;
            // Fired at 3 with duration 2, time 3.5 gives u = 0.25 and a weight of about 0.71; the
            // peak of 1 comes at u = 0.5.
            const float u = (time - *s.firedAt) / m.duration;
            if (u >= 1.f) {
                // Ends the motion, so the weight stays 0 until the trigger fires again.
                s.firedAt.reset();
                return 0.f;
            }
            return std::sin(kPi * u);
        }
    }
    return 0.f;
}

} // namespace engine
