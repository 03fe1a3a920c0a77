#include "engine/input/ShadowInputSource.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

ShadowInputSource::ShadowInputSource(std::unique_ptr<InputSource> real, std::unique_ptr<InputSource> shadow,
                                     Advice advice)
    : real_(std::move(real)), shadow_(std::move(shadow)), advice_(std::move(advice)) {}

void ShadowInputSource::Poll(std::vector<PointerEvent>& out) {
    out.insert(out.end(), arrived_.begin(), arrived_.end());
    arrived_.clear();
    const size_t seen = out.size();
    if (real_) real_->Poll(out);
    if (out.size() > seen) lastReal_ = out.back().position;
}

void ShadowInputSource::Advise() {
    pending_.clear();
    if (shadow_) shadow_->Poll(pending_);
    if (pending_.empty()) return;
    awaited_ = pending_.back();
    polls_ = 0;
    typeSeen_ = false;
    if (advice_) advice_(pending_);
}

bool ShadowInputSource::Pressed(int maxPolls) {
    if (!awaited_ || !real_) return true;  // without real input (headless) nobody can press
    const size_t seen = arrived_.size();
    real_->Poll(arrived_);
    for (size_t i = seen; i < arrived_.size(); ++i) {
        if (arrived_[i].type == awaited_->type) typeSeen_ = true;
        lastReal_ = arrived_[i].position;
    }
    // Positions come back through the window in whole CSS pixels: allow for the rounding.
    // A move to where the finger already is sends no event at all, and needs none.
    const bool there = lastReal_ && std::abs(lastReal_->x - awaited_->position.x) <= 2.f &&
                       std::abs(lastReal_->y - awaited_->position.y) <= 2.f;
    if (there && (typeSeen_ || awaited_->type == PointerEvent::Type::Move)) {
        awaited_.reset();
        return true;
    }
    if (++polls_ < maxPolls) return false;
    if (!warned_) Log::Warning("advised input did not come back; playing on without it");
    warned_ = true;
    awaited_.reset();
    return true;
}

} // namespace engine
