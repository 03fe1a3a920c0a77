/*
 * Casts the hand's beam into the world, draws it and lets it act on hover objects. Hidden, it is
 * only cast to keep the aim mark current; shown, AdjustBeam first places the pieces and then
 * sweeps for hover objects, and that order matters because the sweep runs between the start and
 * end that AlignBeam has just stored. The direction comes from the pivot that DirectHand turns,
 * and PivotAnglesFor does the reverse, from a direction to pivot angles. HideBeam pushes the
 * hovering objects before it takes the pieces away.
 */
#include "game/player/BeamCast.h"

#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "game/hover/HoverObject.h"
#include "game/player/DirectHand.h"
#include "game/player/HandPivot.h"
#include "game/player/PlayerManager.h"
#include "toolkit/ext/GameObjectExt.h"
#include "toolkit/ext/ListExt.h"

namespace game {

SKY_COMPONENT(BeamCast, engine::Component);

using engine::Vector3;

namespace {
constexpr const char* kBeamTargetTag = "Hover";

// Clears the reference even when the object is already gone, so a piece can be dropped twice
// without harm.
void DestroyPiece(engine::Ref<engine::SceneObject>& piece) {
    if (piece) engine::SceneObject::Destroy(piece.get());
    piece.Reset();
}
} // namespace

// ---------------------------------------------------------------------------------
// Engine hooks

void BeamCast::Awake() { direct.Reset(GetComponent<DirectHand>()); }

void BeamCast::Update() {
    if (IsShown) {
        AdjustBeam();
        return;
    }
    // Off, the beam is only looked along: the aim mark shows where a press would land.
    startPos_ = StartWorld();
    // endPos_ is left alone here: it keeps the end of the last shown beam, while aimEnd_ follows
    // the hand.
    aimEnd_ = CastEnd(startPos_, CalculateDirection(), &aimHit_);
}

void BeamCast::OnDestroy() {
    if (IsShown) RemoveBeam();
}

void BeamCast::ConfigurationFaults(std::vector<std::string>& faults) const {
    const std::pair<const char*, const engine::TemplateRef*> prbs[] = {
        {"beamStartPrb", &beamStartPrb}, {"beamLinePrb", &beamLinePrb}, {"beamEndPrb", &beamEndPrb}};
    for (const auto& [name, prb] : prbs)
        if (!prb->Exists()) faults.push_back(std::string(name) + ": no template \"" + prb->name + "\"");
    if (!GetComponent<DirectHand>()) faults.push_back("no DirectHand on the hand");
}

// ---------------------------------------------------------------------------------
// Showing and hiding

engine::SceneObject* BeamCast::MakePiece(const engine::TemplateRef& prb, float scaleMult) const {
    engine::SceneObject* piece = engine::Instantiate(world(), prb);
    // Multiplies the template's own scale, so a multiplier of 1 keeps the size it was made with.
    if (piece) piece->transform().SetLocalScale(piece->transform().localScale() * scaleMult);
    return piece;
}

void BeamCast::ShowBeam() {
    if (IsShown) return;
    beamStart.Reset(MakePiece(beamStartPrb, startScaleMult));
    beamEnd.Reset(MakePiece(beamEndPrb, endScaleMult));
    beamLine.Reset(engine::Instantiate(world(), beamLinePrb));
    // A line template that is missing or has no renderer leaves lineRen empty, and the beam then
    // works without a drawn line.
    lineRen.Reset(beamLine ? beamLine->GetComponentInChildren<engine::LineRenderer>() : nullptr);
    if (lineRen) {
        lineRen->widthMultiplier = lineScaleMult;
        if (engine::Material* m = lineRen->sharedMaterial()) {
            // The first beam records the offset its material came with; each later one writes the
            // saved offset into its material, so the texture does not jump between beams.
            if (textureOffsetX_)
                m->mainTextureOffset.x = *textureOffsetX_;
            else
                textureOffsetX_ = m->mainTextureOffset.x;
        }
    }
    IsShown = true;
    AdjustBeam();
}

void BeamCast::HideBeam() {
    // DirectHand asks for this in every frame without an active drag, so the test keeps the push
    // to once per shown beam.
    if (!IsShown) return;
    PushHovers();
    RemoveBeam();
}

// Null without a game session, so callers have to test the result before reading the list.
const std::vector<engine::Ref<HoverObject>>* BeamCast::hovers() const {
    GameSession* gm = Fast::game();
    return gm ? &gm->Hovers : nullptr;
}

// All objects are pushed towards the same point, the end stored by the last AlignBeam; nothing is
// cast again here.
void BeamCast::PushHovers() {
    const auto* live = hovers();
    if (!live) return;
    // Each push takes the object off the live list.
    const auto pushed = toolkit::ListExt::GetCopiedList(*live);
    for (const engine::Ref<HoverObject>& h : pushed)
        if (h) h->MakePush(endPos_);
}

void BeamCast::RemoveBeam() {
    DestroyPiece(beamStart);
    DestroyPiece(beamEnd);
    DestroyPiece(beamLine);
    lineRen.Reset();
    IsShown = false;
}

// ---------------------------------------------------------------------------------
// Aiming

void BeamCast::AdjustBeam() {
    AlignBeam(StartWorld(), CalculateDirection());
    CastHoverRay();
}

Vector3 BeamCast::StartWorld() const {
    const engine::SceneObject* from = startPoint ? startPoint.get() : &gameObject();
    return from->transform().position();
}

// Undoes CalculateDirection: the direction is brought into the frame of the flattened facing, and
// pitch and yaw are read from it. Facing +Z with a direction of (0, 0.707, 0.707), local.y is
// 0.707, so pitch is -45 and yaw 0; with anglesOffsetC at 2 the pivot needs only -22.5.
std::optional<engine::Vector2> BeamCast::PivotAnglesFor(const Vector3& dir, const Vector3& facing, float anglesOffsetC) {
    Vector3 f(facing.x, 0.f, facing.z);
    const Vector3 d = engine::SafeNormalize(dir);
    if (anglesOffsetC == 0.f || d == Vector3(0.f) || engine::SafeNormalize(f) == Vector3(0.f)) return std::nullopt;
    f = engine::SafeNormalize(f);
    // In the frame of the facing, the beam is (cos x sin y, -sin x, cos x cos y).
    const Vector3 local = glm::inverse(engine::LookRotation(f)) * d;
    // Rounding can leave local.y a little outside -1 to 1, where asin would give NaN. The minus
    // sign is there because a negative pitch points the beam up.
    const float pitch = -std::asin(std::fmax(-1.f, std::fmin(1.f, local.y))) * engine::kRad2Deg;
    const float yaw = std::atan2(local.x, local.z) * engine::kRad2Deg;
    return engine::Vector2(pitch / anglesOffsetC, yaw / anglesOffsetC);
}

std::optional<engine::Vector2> BeamCast::PivotAnglesTo(const Vector3& point) const {
    PlayerManager* player = Fast::player();
    const Vector3 facing = player ? player->transform().forward() : engine::Vectors::Forward;
    return PivotAnglesFor(point - StartWorld(), facing, anglesOffsetC);
}

// Without a pivot the angles count as zero and the beam runs straight along the player's
// horizontal facing. Facing +Z, a pivot pitch of -30 with anglesOffsetC at 1 gives (0, 0.5,
// 0.866), a beam rising by 30 degrees.
Vector3 BeamCast::CalculateDirection() const {
    HandPivot* pivot = direct ? direct->pivot() : nullptr;
    const Vector3 a = pivot ? pivot->GetLocalArcedAngles() : Vector3(0.f);
    const engine::Quaternion r = engine::EulerToQuat(Vector3(a.x * anglesOffsetC, a.y * anglesOffsetC, 0.f));
    PlayerManager* player = Fast::player();
    Vector3 f = player ? player->transform().forward() : engine::Vectors::Forward;
    f.y = 0.f;
    f = engine::SafeNormalize(f);
    if (f == Vector3(0.f)) f = engine::Vectors::Forward;  // a player facing straight up or down
    // The pivot's angles are taken in the frame of the player's horizontal facing, so
    // that a tilt lifts the beam whichever way the player faces.
    return engine::SafeNormalize(engine::LookRotation(f) * (r * engine::Vectors::Forward));
}

Vector3 BeamCast::CastEnd(const Vector3& start, const Vector3& dir, bool* hit) const {
    engine::RaycastHit h;
    const bool met = engine::Physics::SphereCast(start, kAimRadius, dir, &h, beamMaxLength, beamMask);
    if (hit) *hit = met;
    // A miss ends the beam at full length, 100 units by default; dir is normalized here so that
    // its own length does not stretch it.
    return met ? h.point : start + engine::SafeNormalize(dir) * beamMaxLength;
}

void BeamCast::AlignBeam(const Vector3& start, const Vector3& dir) {
    // One cast serves both the drawn beam and the aim mark, so endPos_ and aimEnd_ agree while the
    // beam is shown.
    const Vector3 end = CastEnd(start, dir, &aimHit_);
    startPos_ = start;
    endPos_ = end;
    aimEnd_ = end;

    if (beamStart) beamStart->transform().SetPosition(start);
    if (beamEnd) beamEnd->transform().SetPosition(end);
    if (lineRen) {
        lineRen->useWorldSpace = true;
        lineRen->SetPositionCount(2);
        lineRen->SetPosition(0, start);
        lineRen->SetPosition(1, end);
    }
    // Turns the two end pieces to face each other, which needs both positions to be set already.
    if (beamStart && beamEnd) {
        beamStart->transform().LookAt(beamEnd->transform().position());
        beamEnd->transform().LookAt(beamStart->transform().position());
    }

    engine::Material* m = lineRen ? lineRen->sharedMaterial() : nullptr;
    if (!m) return;
    const float d = glm::distance(start, end);
    // Repeats the texture by length rather than stretching it: a beam of 30 units with
    // textureLengthScale at 12 shows 2.5 repeats. A scale of zero or less gives one repeat and
    // avoids the division.
    m->mainTextureScale = engine::Vector2(textureLengthScale > 0.f ? d / textureLengthScale : 1.f, 1.f);
    m->mainTextureOffset.x -= engine::Time::deltaTime() * textureScrollSpeed;
    // Saved every frame because the material goes with the line piece when the beam is hidden.
    textureOffsetX_ = m->mainTextureOffset.x;
}

std::vector<HoverObject*> BeamCast::SweepHovers() const {
    std::vector<HoverObject*> found;
    const Vector3 v = endPos_ - startPos_;
    // Reaches half a radius past the beam's end: 10 units of beam with castRadius at 1 are swept
    // for 10.5.
    const float reach = glm::length(v) + castRadius * 0.5f;
    // Only which colliders the sweep touches counts, not where or in which order.
    for (engine::Collider* c : engine::Physics::SphereCastAllColliders(startPos_, castRadius, v, reach, hoverMask)) {
        // The collider may sit on a child of the hover object, so the tag is searched for up the
        // parents.
        engine::SceneObject* tagged = toolkit::GameObjectExt::FindFirstParentObject(&c->gameObject(), nullptr, kBeamTargetTag);
        if (!tagged) continue;
        // A "Hover" object without a hover object is left alone.
        if (HoverObject* h = tagged->GetComponent<HoverObject>()) found.push_back(h);
    }
    return found;
}

// An object with several colliders under the beam is told once for each of them in the same frame.
void BeamCast::CastHoverRay() {
    for (HoverObject* h : SweepHovers()) h->ApplyHoverBeam();
}

} // namespace game
