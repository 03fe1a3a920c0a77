/*
 * Plays one grab and throw at a time as a state machine stepped by Poll, which turns a new look at
 * the game into pointer events. Up picks a target and presses, Grab drags the beam onto it, Throw
 * swings a charged object into line and releases, and Rest waits before Up comes round again. The
 * finger is down in Grab and Throw and up in the other two, so a phase change across that border
 * has to come with its press or release. Grab and Throw can hand over to each other within one
 * call.
 */
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/autoplay/AutoView.h"
#include "game/core/Fast.h"
#include "game/core/GameParameters.h"
#include "game/core/HoverParameters.h"
#include "game/enemies/EnemyManager.h"
#include "game/hover/HoverObject.h"
#include "game/player/BeamCast.h"

namespace game {

using engine::PointerEvent;
using engine::Vector3;
using W = ChoiceWeights;

namespace {
// A direction that normalizes to zero gives 180, the worst angle, so it does not pass for aligned.
// The clamp keeps rounding from pushing the dot product past 1, where acos would return NaN.
float DegreesBetween(const Vector3& a, const Vector3& b) {
    const Vector3 na = engine::SafeNormalize(a), nb = engine::SafeNormalize(b);
    if (na == Vector3(0.f) || nb == Vector3(0.f)) return 180.f;
    return std::acos(std::clamp(glm::dot(na, nb), -1.f, 1.f)) * engine::kRad2Deg;
}
} // namespace

AutoPlayer::AutoPlayer(float skill, uint64_t seed) : human_(skill, seed) {}

void AutoPlayer::Rest(float now) {
    restUntil_ = now + kRestTime;
    phase_ = Phase::Rest;
}

void AutoPlayer::Throw(std::vector<PointerEvent>& out) {
    finger_.Release(out);
    ++throws_;
    Rest(engine::Time::time());
    grab_ = {};
}

void AutoPlayer::GrabStep(const AutoView& v, std::vector<PointerEvent>& out) {
    const EnemyManager* danger = choice_.Danger(v);
    // Something lifted and charged: throw it at whatever needs it.
    if (HoverObject* lifted = AutoChoice::Lifted(v); lifted && lifted->Charge() >= kReadyCharge) {
        // The grab target must slow to under kSettledSpeed before it is thrown, while another
        // lifted object may go at once. At a speed of 2 the grab target waits and the beam stays
        // on it. An object without a body never counts as settled.
        const bool settled = !lifted->RigBodies.empty() && lifted->RigBodies.front() &&
                             glm::length(lifted->RigBodies.front()->velocity()) < kSettledSpeed;
        if (settled || lifted != grab_.object.get())
            if (auto t = choice_.ChooseThrow(v, lifted); t && (!danger || t->object == danger)) {
                throw_ = *t;
                throwSince_ = engine::Time::time();
                phase_ = Phase::Throw;
                // Runs in the same frame, so the swing starts at once. With a danger about, only a
                // throw at that danger gets here, which keeps ThrowStep from handing straight
                // back.
                ThrowStep(v, out);
                return;
            }
    }
    if (danger) {
        // A pikeman about to arrive comes before everything else.
        grab_ = Target{engine::Ref<HoverObject>(const_cast<EnemyManager*>(danger)), {}, false};
    } else if (!grab_.object || (!choice_.WorthKeeping(v, grab_.object.get()) && !human_.Reacting(grab_.object.get()))) {
        auto g = choice_.ChooseGrab(v);
        if (!g) {
            // Nothing left to do with the beam on: lift the finger (a cleared wave
            // passes only with the beam off).
            finger_.Release(out);
            Rest(engine::Time::time());
            return;
        }
        grab_ = *g;
    }
    HoverObject* g = grab_.object.get();
    // Until the target is noticed the finger stays still, and progress is not watched during that
    // reaction.
    if (!human_.Noticed(g, false)) return;
    choice_.WatchProgress(g);
    finger_.AimAt(v, human_.Miss(AutoView::AimPoint(g)), human_.FingerSpeed(), out);
}

void AutoPlayer::ThrowStep(const AutoView& v, std::vector<PointerEvent>& out) {
    HoverObject* lifted = AutoChoice::Lifted(v);
    const EnemyManager* danger = choice_.Danger(v);
    // With kDanger 2.5 and kAbandonThrowFor 0.5, a pikeman under 1.25 seconds away ends the throw,
    // unless he is its target.
    if (!lifted || (danger && throw_.object != danger && v.Eta(danger) < W::kDanger * W::kAbandonThrowFor)) {
        phase_ = Phase::Grab;
        grab_ = {};
        GrabStep(v, out);
        return;
    }
    // The target may have fallen or moved out of reach meanwhile: pick again.
    std::optional<AutoChoice::ThrowLine> line = AutoChoice::LineFor(v, lifted, throw_);
    const bool gone = !throw_.fortress && !v.IsStanding(throw_.object.get());
    if (gone || (throw_.fortress && !v.fortressWork) || !line) {
        auto t = choice_.ChooseThrow(v, lifted);
        if (!t) {
            Throw(out);
            return;
        }
        // throwSince_ is left alone, so kThrowTimeout counts from the start of the phase, not from
        // the latest target.
        throw_ = *t;
        line = AutoChoice::LineFor(v, lifted, throw_);
        if (!line) return;
    }
    const float tolerance = human_.ThrowTolerance(kThrowTolerance);
    const bool aligned = v.beam->IsShown && DegreesBetween(v.beam->EndPoint() - line->from, line->dir) < tolerance;
    // With a threshold of 0.5, for example, a charge of 0.58 or less releases at once, however far
    // the beam is off the line.
    const bool fading = lifted->Charge() <= Fast::gameParams()->Hover()->threshold + kFadeMargin;
    if (aligned || fading || engine::Time::time() - throwSince_ > kThrowTimeout) {
        Throw(out);
        return;
    }
    // Comes after the release tests, so a fading or overdue throw still goes while the player is
    // reacting.
    if (!human_.Noticed(throw_.object.get(), throw_.fortress)) return;
    finger_.AimAt(v, human_.Miss(line->beamEnd), human_.FingerSpeed(), out);
}

void AutoPlayer::Poll(std::vector<PointerEvent>& out) {
    const float now = engine::Time::time();
    choice_.Forget();
    const AutoView v = AutoView::Look();
    if (!v.Ready() || !Fast::gameParams() || !Fast::gameParams()->Hover()) {
        // Each press needs its release, even when play stops in the middle of a drag.
        if (finger_.down()) finger_.Release(out);
        phase_ = Phase::Up;
        grab_ = {};
        pending_.reset();
        return;
    }
    switch (phase_) {
    case Phase::Rest:
        if (now < restUntil_) return;
        phase_ = Phase::Up;
        [[fallthrough]];
    case Phase::Up:
        // The target chosen is kept while the player reacts to it, unless it is gone.
        if (!pending_ || (!pending_->fortress && !AutoView::Usable(pending_->object.get()))) pending_ = choice_.ChooseGrab(v);
        if (pending_ && human_.Noticed(pending_->object.get(), pending_->fortress)) {
            grab_ = *pending_;
            pending_.reset();
            // The press goes out alone; dragging starts with the next Poll, in GrabStep.
            finger_.Press(v, out);
            phase_ = Phase::Grab;
        }
        return;
    case Phase::Grab:
        GrabStep(v, out);
        return;
    case Phase::Throw:
        ThrowStep(v, out);
        return;
    }
}

} // namespace game
