/*
 * Takes a snapshot of the game for one frame and answers the autoplayer's questions about aim,
 * reach, sight and arrival times. Look follows the pointers from the session to the player, the
 * hand and its parts, and leaves null whatever hangs on a missing link. Ready has to hold before
 * the methods that use the beam, the hand, the player or the island, since they do not check those
 * pointers themselves.
 */
#include "game/autoplay/AutoView.h"

#include <algorithm>

#include "engine/fracture/FractureChunk.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/autoplay/AutoAim.h"
#include "game/core/Fast.h"
#include "game/core/GameParameters.h"
#include "game/core/GameSession.h"
#include "game/core/ValuesParameters.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/PikemanAttack.h"
#include "game/enemies/PikemanCheck.h"
#include "game/enemies/PikemanManager.h"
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

using engine::Vector2;
using engine::Vector3;

namespace {
Vector2 GroundOfView(const Vector3& v) { return {v.x, v.z}; }

// Without the parameters this is 0, so a fortress with any integrity above zero still counts as
// work.
float FortressSteadiness() {
    GameParameters* gp = Fast::gameParams();
    return gp && gp->Values() ? gp->Values()->fortressSteadiness : 0.f;
}
} // namespace

bool AutoView::Ready() const {
    return gm && gm->IsPlaying() && player && hand && hand->IsActive && direct && beam && pivot && island &&
           island->OnPlaying;
}

AutoView AutoView::Look() {
    AutoView v;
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
    // A wave index outside the island's range leaves the standing list empty.
    if (w >= 0 && w < v.island->MaxWaves())
        for (const auto& e : v.island->EnemiesWaves[static_cast<size_t>(w)])
            if (e && e->IsActivated && !e->IsFailed && Usable(e.get())) v.standing.push_back(e.get());
    const MainFortress* f = v.island->Fortress.get();
    // The comparison is strict: with a steadiness of 0.4, an integrity of 0.5 is still work and
    // 0.4 is not. Once this turns false, AutoPlayer::ThrowStep drops the fortress as its target.
    v.fortressWork = v.island->IsLastWave() && f && f->TotalChunks > 0 && f->Integrity() > FortressSteadiness();
    return v;
}

bool AutoView::Usable(const HoverObject* h) {
    return h && !h->IsDestroying() && !h->onRemove() && !h->onVanish();
}

const EnemyManager* AutoView::AsEnemy(const HoverObject* h) { return dynamic_cast<const EnemyManager*>(h); }

const ArrowManager* AutoView::AsArrow(const HoverObject* h) { return dynamic_cast<const ArrowManager*>(h); }

// Compares pointers without reading through h. Null is not standing, which covers a target that
// has lost its object.
bool AutoView::IsStanding(const HoverObject* h) const {
    return h && std::find(standing.begin(), standing.end(), h) != standing.end();
}

Vector3 AutoView::AimPoint(const HoverObject* h) {
    const Vector3 p = h->transform().position();
    if (const EnemyManager* e = AsEnemy(h)) {
        // The body's middle; a standing enemy's root is at its feet.
        if (h->push && h->push->pelvis) return h->push->pelvis->transform().position() + Vector3(0.f, kPelvisLift, 0.f);
        return p + Vector3(0.f, e->IsFailed ? kFallenLift : kStandingLift, 0.f);
    }
    // An arrow flying at 20 units per second is aimed at 1.2 units ahead of its position. Without
    // a body it falls through to the plain position, as other hovers do.
    if (const ArrowManager* a = AsArrow(h))
        if (engine::Rigidbody* rb = a->rigbody()) return p + rb->velocity() * kArrowLead;  // where it will be
    return p;
}

// Uses the bare pelvis, without the lift and lead that AimPoint adds, so the two points are not
// interchangeable.
Vector3 AutoView::PushOrigin(const HoverObject* h) {
    if (h->push && h->push->pelvis) return h->push->pelvis->transform().position();
    return h->transform().position();
}

Vector3 AutoView::BeamStart() const {
    return beam->IsShown ? beam->StartPoint() : beam->StartWorld();
}

// The pairing is crossed on purpose of the axes: the x angle is held to angleByY and the y angle
// to angleByX, as in AutoFinger::AimAt. A point with no pivot angles is out of reach.
bool AutoView::Reachable(const Vector3& point) const {
    const auto a = AutoAim::PivotAngles(point - BeamStart(), player->transform().forward(), beam->anglesOffsetC);
    return a && std::abs(a->x) <= direct->angleByY && std::abs(a->y) <= direct->angleByX;
}

bool AutoView::Visible(const HoverObject* h) const {
    const Vector3 from = BeamStart();
    const Vector3 to = AimPoint(h);
    const float dist = glm::length(to - from);
    engine::RaycastHit hit;
    if (!engine::Physics::SphereCast(from, BeamCast::kAimRadius, to - from, &hit, dist, beam->beamMask)) return true;
    // A hit this close to the aim point counts as reaching it: at a distance of 10 with a
    // castRadius of 0.4, anything from 9.8 on.
    if (hit.distance >= dist - beam->castRadius * 0.5f) return true;
    engine::Collider* c = hit.collider.get();
    if (!c) return true;
    // The collider hit may sit on a child, such as a limb, so its tagged parent is compared with
    // the hover's own object.
    engine::SceneObject* tagged = toolkit::GameObjectExt::FindFirstParentObject(&c->gameObject(), nullptr, "Hover");
    return tagged == &h->gameObject();
}

float AutoView::Eta(const EnemyManager* e) const {
    const auto* pike = dynamic_cast<const PikemanManager*>(e);
    if (!pike || !pike->OnAttack) return kNever;
    const auto* attack = e->GetComponent<PikemanAttack>();
    const auto* check = e->GetComponent<PikemanCheck>();
    const float radius = check ? check->failRadius : 1.f;
    // The floor of 0.1 keeps the division below from blowing up on a pikeman with no speed.
    const float speed = attack ? std::max(attack->moveSpeed, 0.1f) : 1.f;
    const float d = glm::length(GroundOfView(e->transform().position()) - GroundOfView(player->transform().position()));
    // Distance is measured on the ground, ignoring height, up to the edge of failRadius. From 11
    // away with a radius of 1 and a speed of 4 that makes 2.5 seconds; inside the radius it is 0.
    return std::max(0.f, d - radius) / speed;
}

std::optional<Vector3> AutoView::FortressPoint() const {
    const MainFortress* f = island->Fortress.get();
    if (!f) return std::nullopt;
    // Reachable is passed in as the filter on chunk positions, so the choice depends on where the
    // beam starts this frame.
    const engine::FractureChunk* best = f->MarkChunk(player->transform().position(), player->transform().forward(),
                                                     [&](const Vector3& p) { return Reachable(p); });
    if (!best) return std::nullopt;
    return best->transform().position();
}

} // namespace game
