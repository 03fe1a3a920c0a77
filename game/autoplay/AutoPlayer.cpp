#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/fracture/FractureChunk.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/autoplay/AutoAim.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/PikemanAttack.h"
#include "game/enemies/PikemanCheck.h"
#include "game/enemies/PikemanManager.h"
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "game/core/GameParameters.h"
#include "game/core/HoverParameters.h"
#include "game/core/ValuesParameters.h"
#include "game/hover/HoverObject.h"
#include "game/hover/HoverPush.h"
#include "game/islands/IslandManager.h"
#include "game/islands/MainFortress.h"
#include "game/player/BeamCast.h"
#include "game/player/DirectHand.h"
#include "game/player/HandManager.h"
#include "game/player/HandPivot.h"
#include "game/player/PlayerManager.h"
#include "toolkit/ext/GameObjectExt.h"

namespace game {

using engine::PointerEvent;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kInf = 1e9f;

float Now() { return engine::Time::time(); }

Vector2 Ground(const Vector3& v) { return {v.x, v.z}; }

float AngleBetween(const Vector3& a, const Vector3& b) {
    const Vector3 na = engine::SafeNormalize(a), nb = engine::SafeNormalize(b);
    if (na == Vector3(0.f) || nb == Vector3(0.f)) return 180.f;
    return std::acos(std::clamp(glm::dot(na, nb), -1.f, 1.f)) * engine::kRad2Deg;
}

bool Usable(const HoverObject* h) { return h && !h->IsDestroying() && !h->onRemove() && !h->onVanish(); }

float Steadiness() {
    GameParameters* gp = Fast::gameParams();
    return gp && gp->Values() ? gp->Values()->fortressSteadiness : 0.f;
}
} // namespace

AutoPlayer::AutoPlayer(float skill, uint64_t seed)
    : skill_(std::clamp(skill, 0.01f, 1.f)), random_(seed * 0x9E3779B97F4A7C15ull + 0x5EED) {}

float AutoPlayer::Unit() { return static_cast<float>(random_() >> 40) / 16777216.f; }

bool AutoPlayer::Noticed(const HoverObject* target, bool fortress) {
    const float lack = 1.f - skill_;
    if (lack <= 0.f) return true;
    const float now = Now();
    if (noticing_ != target || fortress != noticingFortress_) {
        noticing_.Reset(const_cast<HoverObject*>(target));
        noticingFortress_ = fortress;
        float delay = kReaction * lack * (0.6f + 0.8f * Unit());
        if (Unit() < kHesitation * lack) delay += kPause * lack * Unit();
        noticedAt_ = now + delay;
        // An error in the plane across the line of sight, mostly sideways.
        const float angle = Unit() * 6.2831853f;
        const float size = kAimError * lack * std::sqrt(Unit());
        aimError_ = Vector3(std::cos(angle) * size, std::sin(angle) * size * 0.6f, 0.f);
    }
    return now >= noticedAt_;
}

Vector3 AutoPlayer::Miss(const Vector3& point) const {
    const float since = std::max(0.f, Now() - noticedAt_);
    return point + aimError_ * std::exp(-since / kCorrection);
}

bool AutoPlayer::Reacting(const HoverObject* target) const {
    return target && noticing_ == target && Now() < noticedAt_;
}

Vector2 AutoPlayer::HomePosition() { return {kHomeX, kHomeY}; }

// ---------------------------------------------------------------------------------
// Seeing

bool AutoPlayer::View::Ready() const {
    return gm && gm->IsPlaying() && player && hand && hand->IsActive && direct && beam && pivot && island &&
           island->OnPlaying;
}

AutoPlayer::View AutoPlayer::Look() const {
    View v;
    v.gm = Fast::game();
    if (!v.gm) return v;
    v.player = v.gm->Player.get();
    v.hand = v.player ? v.player->Hand() : nullptr;
    v.direct = v.hand ? v.hand->direct.get() : nullptr;
    v.beam = v.hand ? v.hand->beam.get() : nullptr;
    v.pivot = v.hand ? v.hand->Pivot.get() : nullptr;
    v.island = v.gm->CurrentIsland();
    if (!v.island) return v;
    const int w = v.island->CurrentWave;
    if (w >= 0 && w < v.island->MaxWaves())
        for (const auto& e : v.island->EnemiesWaves[static_cast<size_t>(w)])
            if (e && e->IsActivated && !e->IsFailed && Usable(e.get())) v.standing.push_back(e.get());
    const MainFortress* f = v.island->Fortress.get();
    v.fortressWork = v.island->IsLastWave() && f && f->TotalChunks > 0 && f->Integrity() > Steadiness();
    return v;
}

Vector3 AutoPlayer::AimPoint(const HoverObject* h) const {
    const Vector3 p = h->transform().position();
    if (const auto* e = dynamic_cast<const EnemyManager*>(h)) {
        // The body's middle; a standing enemy's root is at its feet.
        if (h->push && h->push->pelvis) return h->push->pelvis->transform().position() + Vector3(0.f, 0.25f, 0.f);
        return p + Vector3(0.f, e->IsFailed ? 0.3f : 1.f, 0.f);
    }
    if (const auto* a = dynamic_cast<const ArrowManager*>(h))
        if (engine::Rigidbody* rb = a->rigbody()) return p + rb->velocity() * 0.06f;  // where it will be
    return p;
}

Vector3 AutoPlayer::PushOrigin(const HoverObject* h) const {
    if (h->push && h->push->pelvis) return h->push->pelvis->transform().position();
    return h->transform().position();
}

Vector3 AutoPlayer::BeamStart(const View& v) const {
    if (v.beam->IsShown) return v.beam->StartPoint();
    const engine::SceneObject* from = v.beam->startPoint ? v.beam->startPoint.get() : &v.beam->gameObject();
    return from->transform().position();
}

bool AutoPlayer::Reachable(const View& v, const Vector3& point) const {
    const auto a = AutoAim::PivotAngles(point - BeamStart(v), v.player->transform().forward(), v.beam->anglesOffsetC);
    return a && std::abs(a->x) <= v.direct->angleByY && std::abs(a->y) <= v.direct->angleByX;
}

bool AutoPlayer::Visible(const View& v, const HoverObject* h) const {
    const Vector3 from = BeamStart(v);
    const Vector3 to = AimPoint(h);
    const float dist = glm::length(to - from);
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(from, BeamCast::kAimRadius, to - from, &hit, dist, v.beam->beamMask)) return true;
    if (hit.distance >= dist - v.beam->castRadius * 0.5f) return true;
    engine::Collider* c = hit.collider.get();
    if (!c) return true;
    engine::SceneObject* tagged = toolkit::GameObjectExt::FindFirstParentObject(&c->gameObject(), nullptr, "Hover");
    return tagged == &h->gameObject();
}

float AutoPlayer::Eta(const View& v, const EnemyManager* e) const {
    const auto* pike = dynamic_cast<const PikemanManager*>(e);
    if (!pike || !pike->OnAttack) return kInf;
    const auto* attack = e->GetComponent<PikemanAttack>();
    const auto* check = e->GetComponent<PikemanCheck>();
    const float radius = check ? check->failRadius : 1.f;
    const float speed = attack ? std::max(attack->moveSpeed, 0.1f) : 1.f;
    const float d = glm::length(Ground(e->transform().position()) - Ground(v.player->transform().position()));
    return std::max(0.f, d - radius) / speed;
}

bool AutoPlayer::Blocked(const HoverObject* h) const {
    const float now = Now();
    for (const Shunned& s : shunned_)
        if (s.object == h && s.until > now) return true;
    return false;
}

std::optional<Vector3> AutoPlayer::FortressPoint(const View& v) const {
    const MainFortress* f = v.island->Fortress.get();
    if (!f) return std::nullopt;
    const engine::FractureChunk* best = f->MarkChunk(v.player->transform().position(), v.player->transform().forward(),
                                                     [&](const Vector3& p) { return Reachable(v, p); });
    if (!best) return std::nullopt;
    return best->transform().position();
}

// ---------------------------------------------------------------------------------
// Choosing

std::optional<AutoPlayer::Target> AutoPlayer::ChooseGrab(const View& v) const {
    // Standing enemies: a pikeman about to arrive first, then arrows coming in, then the
    // rest by how soon they matter.
    const EnemyManager* best = nullptr;
    float bestScore = kInf;
    const Vector3 me = v.player->transform().position();
    for (const EnemyManager* e : v.standing) {
        if (Blocked(e)) continue;
        const float eta = Eta(v, e);
        float score = eta < kInf ? eta : 20.f + glm::length(e->transform().position() - me) * 0.1f;
        if (!Visible(v, e)) score += 10.f;
        // Out of the hand's reach: the beam at its limit may still graze it.
        if (!Reachable(v, AimPoint(e))) score += 40.f;
        if (score < bestScore) {
            bestScore = score;
            best = e;
        }
    }
    if (best && bestScore < kDanger) return Target{engine::Ref<HoverObject>(const_cast<EnemyManager*>(best)), {}, false};

    // An arrow in flight towards the player, caught to be thrown back.
    if (!v.standing.empty()) {
        const ArrowManager* arrow = nullptr;
        float nearest = 14.f;
        for (const auto& a : v.island->Arrows) {
            if (!a || !Usable(a.get()) || !a->HoverAvailable || a->IsHovering() || a->onPush() || Blocked(a.get())) continue;
            engine::Rigidbody* rb = a->rigbody();
            if (!rb || rb->isKinematic()) continue;
            const Vector3 to = me - a->transform().position();
            if (glm::dot(rb->velocity(), to) <= 0.f) continue;  // flying away
            const float d = glm::length(to);
            if (d < nearest && Reachable(v, AimPoint(a.get()))) {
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
    float ammoScore = kInf;
    for (HoverObject* h : v.island->Hovers()) {
        if (!Usable(h) || !h->HoverAvailable || !h->CanHover() || h->IsHovering() || h->onPush() || Blocked(h)) continue;
        if (const auto* e = dynamic_cast<const EnemyManager*>(h); e && !e->IsFailed) continue;
        if (const auto* a = dynamic_cast<const ArrowManager*>(h)) {
            const engine::Rigidbody* rb = a->rigbody();
            if (!rb || rb->isKinematic()) continue;  // still in the bow
        }
        const Vector3 p = AimPoint(h);
        if (!Reachable(v, p)) continue;
        float score = glm::length(p - me);
        if (dynamic_cast<const EnemyManager*>(h)) score -= 3.f;
        if (dynamic_cast<const ArrowManager*>(h)) score += 3.f;
        if (!Visible(v, h)) score += 12.f;
        if (score < ammoScore) {
            ammoScore = score;
            ammo = h;
        }
    }
    if (ammo) return Target{engine::Ref<HoverObject>(const_cast<HoverObject*>(ammo)), {}, false};
    return std::nullopt;
}

std::optional<AutoPlayer::Target> AutoPlayer::ChooseThrow(const View& v, const HoverObject* lifted) const {
    // The most pressing enemy that a throw can reach, else the fortress when it is due.
    std::vector<std::pair<float, const EnemyManager*>> order;
    const Vector3 me = v.player->transform().position();
    for (const EnemyManager* e : v.standing) {
        const float eta = Eta(v, e);
        order.push_back({eta < kInf ? eta : 20.f + glm::length(e->transform().position() - me) * 0.1f, e});
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [score, e] : order) {
        Target t{engine::Ref<HoverObject>(const_cast<EnemyManager*>(e)), {}, false};
        if (LineFor(v, lifted, t)) return t;
    }
    if (v.fortressWork)
        if (auto p = FortressPoint(v)) {
            Target t{{}, *p, true};
            if (LineFor(v, lifted, t)) return t;
        }
    return std::nullopt;
}

const EnemyManager* AutoPlayer::Danger(const View& v) const {
    // One just outside the hand's reach still comes first if nothing else does: the beam
    // at its limit may graze it. Nor is one given up for want of progress.
    const EnemyManager* worst = nullptr;
    float soonest = kInf;
    for (const EnemyManager* e : v.standing) {
        const float eta = Eta(v, e);
        if (eta >= kDanger) continue;
        const float score = eta + (Reachable(v, AimPoint(e)) ? 0.f : 1.f);
        if (score < soonest) {
            soonest = score;
            worst = e;
        }
    }
    return worst;
}

std::optional<AutoPlayer::ThrowLine> AutoPlayer::LineFor(const View& v, const HoverObject* lifted, const Target& t) const {
    const Vector3 from = PushOrigin(lifted);
    const float force = lifted->customPs().pushForce;
    const Vector3 g = engine::Physics::gravity();
    Vector3 to = t.fortress ? t.point : AimPoint(t.object.get());
    if (!t.fortress)
        if (auto* e = dynamic_cast<const EnemyManager*>(t.object.get()); e && Eta(v, e) < kInf) {
            // A running pikeman will have come closer by the time the throw gets there.
            const auto* attack = e->GetComponent<PikemanAttack>();
            Vector3 toMe = v.player->transform().position() - e->transform().position();
            toMe.y = 0.f;
            const float time = AutoAim::ThrowTime(from, to, force, g);
            if (attack && time < 2.f)
                to += engine::SafeNormalize(toMe) * std::min(attack->moveSpeed * time, glm::length(toMe));
        }
    // Only forwards: something below or behind the lifted object is for the beam itself.
    Vector3 facing = v.player->transform().forward();
    facing.y = 0.f;
    if (glm::dot(to - from, engine::SafeNormalize(facing)) < 1.5f) return std::nullopt;
    const auto dir = AutoAim::ThrowDirection(from, to, force, g);
    if (!dir) return std::nullopt;
    // The push heads for the point where the beam ends: that point must lie on the line.
    engine::RaycastHit hit;
    const float reach = v.beam->beamMaxLength;
    const Vector3 end = engine::Physics::Raycast(from, *dir, reach, v.beam->beamMask, &hit) ? hit.point : from + *dir * reach;
    if (!Reachable(v, end)) return std::nullopt;
    return ThrowLine{from, *dir, end};
}

HoverObject* AutoPlayer::Lifted(const View& v) const {
    // The one whose throw counts most: the heaviest kind, then the most charged.
    HoverObject* best = nullptr;
    float bestScore = -kInf;
    for (const auto& h : v.gm->Hovers) {
        if (!h || !h->IsHovering()) continue;
        float score = h->Charge();
        if (dynamic_cast<EnemyManager*>(h.get())) score += 2.f;
        if (dynamic_cast<ArrowManager*>(h.get())) score -= 1.f;
        if (score > bestScore) {
            bestScore = score;
            best = h.get();
        }
    }
    return best;
}

bool AutoPlayer::WorthKeeping(const View& v, HoverObject* g) const {
    if (!Usable(g) || !g->HoverAvailable || g->onPush() || Blocked(g)) return false;
    if (auto* e = dynamic_cast<EnemyManager*>(g); e && !e->IsFailed)
        return std::find(v.standing.begin(), v.standing.end(), e) != v.standing.end();
    if (!Reachable(v, AimPoint(g))) return false;
    // Something being lifted: keep at it unless a pikeman is about to arrive.
    for (const EnemyManager* e : v.standing)
        if (Eta(v, e) < kDanger * 0.6f) return false;
    return g->IsHovering() || !g->HasHealth() || v.fortressWork || !v.standing.empty();
}

// ---------------------------------------------------------------------------------
// Doing

Vector2 AutoPlayer::PressPosition(const View& v) const {
    // The spot that, from the pivot straight ahead, is as far as the drag to its present
    // angles: every later drag then keeps to the pivot's range around the home position.
    const Vector3 a = v.pivot->GetLocalArcedAngles();
    const Vector2 offset = AutoAim::DragFor(Vector2(a.x, a.y), v.direct->speedByX, v.direct->speedByY,
                                            engine::Time::deltaTime());
    const Vector2 reach(kReachX, kReachY);
    return DirectHand::QuantizeAim(HomePosition() + glm::clamp(offset, -reach, reach));
}

void AutoPlayer::Press(const View& v, std::vector<PointerEvent>& out) {
    finger_ = PressPosition(v);
    out.push_back({PointerEvent::Type::Down, 0, DirectHand::FromAimUnits(finger_)});
    down_ = true;
    ++presses_;
}

void AutoPlayer::Release(std::vector<PointerEvent>& out) {
    out.push_back({PointerEvent::Type::Up, 0, DirectHand::FromAimUnits(finger_)});
    down_ = false;
}

void AutoPlayer::Throw(std::vector<PointerEvent>& out) {
    Release(out);
    ++throws_;
    restUntil_ = Now() + kRestTime;
    phase_ = Phase::Rest;
    grab_ = {};
}

void AutoPlayer::AimAt(const View& v, const Vector3& point, std::vector<PointerEvent>& out) {
    auto want = AutoAim::PivotAngles(point - BeamStart(v), v.player->transform().forward(), v.beam->anglesOffsetC);
    if (!want) return;
    // Just inside the hand's limits, so that the drag never pushes against them.
    want->x = std::clamp(want->x, -v.direct->angleByY * 0.99f, v.direct->angleByY * 0.99f);
    want->y = std::clamp(want->y, -v.direct->angleByX * 0.99f, v.direct->angleByX * 0.99f);
    const Vector3 now = v.pivot->GetLocalArcedAngles();
    const Vector2 change = (*want - Vector2(now.x, now.y)) * kApproach;
    Vector2 drag = AutoAim::DragFor(change, v.direct->speedByX, v.direct->speedByY, DirectHand::AimStep());
    const float len = glm::length(drag);
    // A finger's speed is per second: a slow frame (a busy phone) lets it go further.
    const float frames = engine::Time::unscaledDeltaTime() / DirectHand::kAimFrameTime;
    const float maxStep = kMaxStep * frames * (1.f - kSlowFinger * (1.f - skill_));
    if (len > maxStep) drag *= maxStep / len;
    if (len < 0.01f) return;
    // The finger keeps within reach of the home position, the same on every screen, so
    // that the screen's size never changes play; the screen's own edge is for screens
    // too small for that reach.
    const Vector2 home = HomePosition();
    const Vector2 screen = DirectHand::ToAimUnits(
        Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())));
    const Vector2 reach(kReachX, kReachY);
    finger_ = DirectHand::QuantizeAim(
        glm::clamp(glm::clamp(finger_ + drag, home - reach, home + reach), Vector2(1.f), screen - Vector2(1.f)));
    out.push_back({PointerEvent::Type::Move, 0, DirectHand::FromAimUnits(finger_)});
}

void AutoPlayer::WatchProgress(const HoverObject* g) {
    const float now = Now();
    if (watched_ != g || std::abs(g->Health() - watchedHealth_) > 1e-4f || std::abs(g->Charge() - watchedCharge_) > 1e-4f) {
        watched_.Reset(const_cast<HoverObject*>(g));
        watchedHealth_ = g->Health();
        watchedCharge_ = g->Charge();
        watchedSince_ = now;
        return;
    }
    if (now - watchedSince_ > kStuckTime) {
        // The beam does not reach it from here: try something else for a while.
        shunned_.push_back({engine::Ref<HoverObject>(const_cast<HoverObject*>(g)), now + 2.5f});
        watched_.Reset();
    }
}

void AutoPlayer::GrabStep(const View& v, std::vector<PointerEvent>& out) {
    const EnemyManager* danger = Danger(v);
    // Something lifted and charged: throw it at whatever needs it.
    if (HoverObject* lifted = Lifted(v); lifted && lifted->Charge() >= kReadyCharge) {
        const bool settled = !lifted->RigBodies.empty() && lifted->RigBodies.front() &&
                             glm::length(lifted->RigBodies.front()->velocity()) < 1.5f;
        if (settled || lifted != grab_.object.get())
            if (auto t = ChooseThrow(v, lifted); t && (!danger || t->object == danger)) {
                throw_ = *t;
                throwSince_ = Now();
                phase_ = Phase::Throw;
                ThrowStep(v, out);
                return;
            }
    }
    if (danger) {
        // A pikeman about to arrive comes before everything else.
        grab_ = Target{engine::Ref<HoverObject>(const_cast<EnemyManager*>(danger)), {}, false};
    } else if (!grab_.object || (!WorthKeeping(v, grab_.object.get()) && !Reacting(grab_.object.get()))) {
        auto g = ChooseGrab(v);
        if (!g) {
            // Nothing left to do with the beam on: lift the finger (a cleared wave
            // passes only with the beam off).
            Release(out);
            restUntil_ = Now() + kRestTime;
            phase_ = Phase::Rest;
            return;
        }
        grab_ = *g;
    }
    HoverObject* g = grab_.object.get();
    if (!Noticed(g, false)) return;
    WatchProgress(g);
    AimAt(v, Miss(AimPoint(g)), out);
}

void AutoPlayer::ThrowStep(const View& v, std::vector<PointerEvent>& out) {
    HoverObject* lifted = Lifted(v);
    const EnemyManager* danger = Danger(v);
    if (!lifted || (danger && throw_.object != danger && Eta(v, danger) < kDanger * 0.5f)) {
        phase_ = Phase::Grab;
        grab_ = {};
        GrabStep(v, out);
        return;
    }
    // The target may have fallen or moved out of reach meanwhile: pick again.
    std::optional<ThrowLine> line = LineFor(v, lifted, throw_);
    const auto* e = dynamic_cast<const EnemyManager*>(throw_.object.get());
    const bool gone = !throw_.fortress && (!e || std::find(v.standing.begin(), v.standing.end(), e) == v.standing.end());
    if (gone || (throw_.fortress && !v.fortressWork) || !line) {
        auto t = ChooseThrow(v, lifted);
        if (!t) {
            Throw(out);
            return;
        }
        throw_ = *t;
        line = LineFor(v, lifted, throw_);
        if (!line) return;
    }
    const float tolerance = kThrowTolerance + kThrowSlack * (1.f - skill_);
    const bool aligned = v.beam->IsShown && AngleBetween(v.beam->EndPoint() - line->from, line->dir) < tolerance;
    const bool fading = lifted->Charge() <= Fast::gameParams()->Hover()->threshold + 0.08f;
    if (aligned || fading || Now() - throwSince_ > kThrowTimeout) {
        Throw(out);
        return;
    }
    if (!Noticed(throw_.object.get(), throw_.fortress)) return;
    AimAt(v, Miss(line->beamEnd), out);
}

void AutoPlayer::Poll(std::vector<PointerEvent>& out) {
    const float now = Now();
    shunned_.erase(std::remove_if(shunned_.begin(), shunned_.end(),
                                  [now](const Shunned& s) { return !s.object || s.until <= now; }),
                   shunned_.end());
    const View v = Look();
    if (!v.Ready() || !Fast::gameParams() || !Fast::gameParams()->Hover()) {
        if (down_) Release(out);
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
        if (!pending_ || (!pending_->fortress && !Usable(pending_->object.get()))) pending_ = ChooseGrab(v);
        if (pending_ && Noticed(pending_->object.get(), pending_->fortress)) {
            grab_ = *pending_;
            pending_.reset();
            Press(v, out);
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
