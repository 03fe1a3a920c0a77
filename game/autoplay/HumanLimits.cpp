/*
 * Delays and skews the autoplayer's aim by its lack of skill. Noticed restarts the wait and draws
 * a fresh aim error whenever the target or the fortress flag changes; Reacting and Miss only read
 * that state, so Noticed has to run first.
 */
#include "game/autoplay/HumanLimits.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/hover/HoverObject.h"

namespace game {

using engine::Vector3;

HumanLimits::HumanLimits(float skill, uint64_t seed)
    : skill_(std::clamp(skill, 0.01f, 1.f)), random_(seed * 0x9E3779B97F4A7C15ull + 0x5EED) {}

// Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never reaches 1.
float HumanLimits::Unit() { return static_cast<float>(random_() >> 40) / 16777216.f; }

bool HumanLimits::Noticed(const HoverObject* target, bool fortress) {
    const float lack = 1.f - skill_;
    if (lack <= 0.f) return true;
    const float now = engine::Time::time();
    if (noticing_ != target || fortress != noticingFortress_) {
        noticing_.Reset(const_cast<HoverObject*>(target));
        noticingFortress_ = fortress;
        // At skill 0.5 this is 0.45 s times 0.6 to 1.4, so 0.27 to 0.63 s.
        float delay = kReaction * lack * (0.6f + 0.8f * Unit());
        if (Unit() < kHesitation * lack) delay += kPause * lack * Unit();
        noticedAt_ = now + delay;
        // An error in the plane across the line of sight, mostly sideways.
        const float angle = Unit() * 6.2831853f;
        // The square root spreads the errors evenly over the area instead of crowding them near
        // the centre.
        const float size = kAimError * lack * std::sqrt(Unit());
        aimError_ = Vector3(std::cos(angle) * size, std::sin(angle) * size * 0.6f, 0.f);
    }
    return now >= noticedAt_;
}

bool HumanLimits::Reacting(const HoverObject* target) const {
    return target && noticing_ == target && engine::Time::time() < noticedAt_;
}

Vector3 HumanLimits::Miss(const Vector3& point) const {
    const float since = std::max(0.f, engine::Time::time() - noticedAt_);
    return point + aimError_ * std::exp(-since / kCorrection);
}

} // namespace game
