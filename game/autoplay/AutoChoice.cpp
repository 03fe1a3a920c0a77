#include "game/autoplay/AutoChoice.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/autoplay/AutoAim.h"
#include "game/autoplay/AutoView.h"
#include "game/core/CustomHover.h"
#include "game/core/GameSession.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/PikemanAttack.h"
#include "game/hover/HoverObject.h"
#include "game/islands/IslandManager.h"
#include "game/player/BeamCast.h"
#include "game/player/PlayerManager.h"

namespace game {

using engine::Vector3;
using W = ChoiceWeights;

void AutoChoice::Forget() {
    const float now = engine::Time::time();
    std::erase_if(shunned_, [now](const Shunned& s) { return !s.object || s.until <= now; });
}

bool AutoChoice::Blocked(const HoverObject* h) const {
    const float now = engine::Time::time();
    for (const Shunned& s : shunned_)
        if (s.object == h && s.until > now) return true;
    return false;
}

float AutoChoice::Urgency(const AutoView& v, const EnemyManager* e, const Vector3& me) {
    const float eta = v.Eta(e);
    return eta < AutoView::kNever ? eta : W::kIdle + glm::length(e->transform().position() - me) * W::kPerMetre;
}

std::optional<AutoChoice::Target> AutoChoice::ChooseGrab(const AutoView& v) const {
    // Standing enemies: a pikeman about to arrive first, then arrows coming in, then the
    // rest by how soon they matter.
    const EnemyManager* best = nullptr;
    float bestScore = AutoView::kNever;
    const Vector3 me = v.player->transform().position();
    for (const EnemyManager* e : v.standing) {
        if (Blocked(e)) continue;
        float score = Urgency(v, e, me);
        if (!v.Visible(e)) score += W::kHidden;
        // Out of the hand's reach: the beam at its limit may still graze it.
        if (!v.Reachable(AutoView::AimPoint(e))) score += W::kOutOfReach;
        if (score < bestScore) {
            bestScore = score;
            best = e;
        }
    }
    if (best && bestScore < W::kDanger) return Target{engine::Ref<HoverObject>(const_cast<EnemyManager*>(best)), {}, false};

    // An arrow in flight towards the player, caught to be thrown back.
    if (!v.standing.empty()) {
        const ArrowManager* arrow = nullptr;
        float nearest = W::kArrowCatch;
        for (const auto& a : v.island->Arrows) {
            if (!a || !AutoView::Usable(a.get()) || !a->HoverAvailable || a->IsHovering() || a->onPush() ||
                Blocked(a.get()))
                continue;
            engine::Rigidbody* rb = a->rigbody();
            if (!rb || rb->isKinematic()) continue;
            const Vector3 to = me - a->transform().position();
            if (glm::dot(rb->velocity(), to) <= 0.f) continue;  // flying away
            const float d = glm::length(to);
            if (d < nearest && v.Reachable(AutoView::AimPoint(a.get()))) {
                nearest = d;
                arrow = a.get();
            }
        }
        if (arrow) return Target{engine::Ref<HoverObject>(const_cast<ArrowManager*>(arrow)), {}, false};
    }
    if (best) return Target{engine::Ref<HoverObject>(const_cast<EnemyManager*>(best)), {}, false};
    if (!v.fortressWork) return std::nullopt;

    // Something to throw at the fortress: the nearest thing that can be lifted, heavy
    // things first.
    const HoverObject* ammo = nullptr;
    float ammoScore = AutoView::kNever;
    for (HoverObject* h : v.island->Hovers()) {
        if (!AutoView::Usable(h) || !h->HoverAvailable || !h->CanHover() || h->IsHovering() || h->onPush() ||
            Blocked(h))
            continue;
        const EnemyManager* e = AutoView::AsEnemy(h);
        if (e && !e->IsFailed) continue;
        const ArrowManager* a = AutoView::AsArrow(h);
        if (a) {
            const engine::Rigidbody* rb = a->rigbody();
            if (!rb || rb->isKinematic()) continue;  // still in the bow
        }
        const Vector3 p = AutoView::AimPoint(h);
        if (!v.Reachable(p)) continue;
        float score = glm::length(p - me);
        if (e) score += W::kAmmoEnemy;
        if (a) score += W::kAmmoArrow;
        if (!v.Visible(h)) score += W::kAmmoHidden;
        if (score < ammoScore) {
            ammoScore = score;
            ammo = h;
        }
    }
    if (ammo) return Target{engine::Ref<HoverObject>(const_cast<HoverObject*>(ammo)), {}, false};
    return std::nullopt;
}

std::optional<AutoChoice::Target> AutoChoice::ChooseThrow(const AutoView& v, const HoverObject* lifted) const {
    // The most pressing enemy that a throw can reach, else the fortress when it is due.
    std::vector<std::pair<float, const EnemyManager*>> order;
    const Vector3 me = v.player->transform().position();
    for (const EnemyManager* e : v.standing) order.push_back({Urgency(v, e, me), e});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [score, e] : order) {
        Target t{engine::Ref<HoverObject>(const_cast<EnemyManager*>(e)), {}, false};
        if (LineFor(v, lifted, t)) return t;
    }
    if (v.fortressWork)
        if (auto p = v.FortressPoint()) {
            Target t{{}, *p, true};
            if (LineFor(v, lifted, t)) return t;
        }
    return std::nullopt;
}

const EnemyManager* AutoChoice::Danger(const AutoView& v) const {
    // One just outside the hand's reach still comes first if nothing else does: the beam
    // at its limit may graze it. Nor is one given up for want of progress.
    const EnemyManager* worst = nullptr;
    float soonest = AutoView::kNever;
    for (const EnemyManager* e : v.standing) {
        const float eta = v.Eta(e);
        if (eta >= W::kDanger) continue;
        const float score = eta + (v.Reachable(AutoView::AimPoint(e)) ? 0.f : W::kDangerOutOfReach);
        if (score < soonest) {
            soonest = score;
            worst = e;
        }
    }
    return worst;
}

std::optional<AutoChoice::ThrowLine> AutoChoice::LineFor(const AutoView& v, const HoverObject* lifted,
                                                         const Target& t) {
    const Vector3 from = AutoView::PushOrigin(lifted);
    const float force = lifted->customPs().pushForce;
    const Vector3 g = engine::Physics::gravity();
    Vector3 to = t.fortress ? t.point : AutoView::AimPoint(t.object.get());
    if (!t.fortress)
        if (const EnemyManager* e = AutoView::AsEnemy(t.object.get()); e && v.Eta(e) < AutoView::kNever) {
            // A running pikeman will have come closer by the time the throw gets there.
            const auto* attack = e->GetComponent<PikemanAttack>();
            Vector3 toMe = v.player->transform().position() - e->transform().position();
            toMe.y = 0.f;
            const float time = AutoAim::ThrowTime(from, to, force, g);
            if (attack && time < W::kLeadTime)
                to += engine::SafeNormalize(toMe) * std::min(attack->moveSpeed * time, glm::length(toMe));
        }
    // Only forwards: something below or behind the lifted object is for the beam itself.
    Vector3 facing = v.player->transform().forward();
    facing.y = 0.f;
    if (glm::dot(to - from, engine::SafeNormalize(facing)) < W::kMinForward) return std::nullopt;
    const auto dir = AutoAim::ThrowDirection(from, to, force, g);
    if (!dir) return std::nullopt;
    // The push heads for the point where the beam ends: that point must lie on the line.
    engine::RaycastHit hit;
    const float reach = v.beam->beamMaxLength;
    const Vector3 end = engine::Physics::Raycast(from, *dir, reach, v.beam->beamMask, &hit) ? hit.point : from + *dir * reach;
    if (!v.Reachable(end)) return std::nullopt;
    return ThrowLine{from, *dir, end};
}

HoverObject* AutoChoice::Lifted(const AutoView& v) {
    // The heaviest kind, then the most charged.
    HoverObject* best = nullptr;
    float bestScore = -AutoView::kNever;
    for (const auto& h : v.gm->Hovers) {
        if (!h || !h->IsHovering()) continue;
        float score = h->Charge();
        if (AutoView::AsEnemy(h.get())) score += W::kLiftedEnemy;
        if (AutoView::AsArrow(h.get())) score += W::kLiftedArrow;
        if (score > bestScore) {
            bestScore = score;
            best = h.get();
        }
    }
    return best;
}

bool AutoChoice::WorthKeeping(const AutoView& v, HoverObject* g) const {
    if (!AutoView::Usable(g) || !g->HoverAvailable || g->onPush() || Blocked(g)) return false;
    if (const EnemyManager* e = AutoView::AsEnemy(g); e && !e->IsFailed) return v.IsStanding(e);
    if (!v.Reachable(AutoView::AimPoint(g))) return false;
    // Something being lifted: keep at it unless a pikeman is about to arrive.
    for (const EnemyManager* e : v.standing)
        if (v.Eta(e) < W::kDanger * W::kDropFor) return false;
    return g->IsHovering() || !g->HasHealth() || v.fortressWork || !v.standing.empty();
}

void AutoChoice::WatchProgress(const HoverObject* g) {
    const float now = engine::Time::time();
    if (watched_ != g || std::abs(g->Health() - watchedHealth_) > 1e-4f || std::abs(g->Charge() - watchedCharge_) > 1e-4f) {
        watched_.Reset(const_cast<HoverObject*>(g));
        watchedHealth_ = g->Health();
        watchedCharge_ = g->Charge();
        watchedSince_ = now;
        return;
    }
    if (now - watchedSince_ > W::kStuckTime) {
        // The beam does not reach it from here: try something else for a while.
        shunned_.push_back({engine::Ref<HoverObject>(const_cast<HoverObject*>(g)), now + W::kShunTime});
        watched_.Reset();
    }
}

} // namespace game
