#include "game/islands/IslandReach.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/ObjectWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/fracture/FractureChunk.h"
#include "engine/render/Camera.h"
#include "engine/render/UIElement.h"
#include "engine/spline/SplineComputer.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/CameraMove.h"
#include "game/enemies/EnemyManager.h"
#include "game/core/Fast.h"
#include "game/core/GameParameters.h"
#include "game/core/ValuesParameters.h"
#include "game/islands/IslandManager.h"
#include "game/islands/MainFortress.h"
#include "game/player/BeamCast.h"
#include "game/player/DirectHand.h"
#include "game/player/HandManager.h"
#include "game/player/PathManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/ShowHand.h"
#include "toolkit/ext/GameObjectExt.h"

namespace game {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using toolkit::GameObjectExt;

namespace {

// How the level stands at one stop.
struct StopView {
    Vector3 start;        // where the beam starts
    Vector3 facing;       // the runner's horizontal facing
    Vector3 eye;          // the camera
    Quaternion look;      // its rotation
    float fov = 60.f;     // vertical, degrees
};

// What the HUD always covers from the top of the screen, as a share of its height: the
// lowest edge of the bands laid across the whole top that show from the start (those
// that fade in now and then are placed clear of play). Its units are those of the phone
// layout, whose height is the reference screen's.
float TopCover(const engine::ObjectWorld& world) {
    float cover = 0.f;
    for (engine::SceneObject* root : world.RootObjects())
        for (engine::SceneObject* o : GameObjectExt::GetAllChildren(root))
            for (const engine::UIElement* e : o->GetComponents<engine::UIElement>())
                if (e->anchorMin == Vector2(0.f, 1.f) && e->anchorMax == Vector2(1.f, 1.f) && e->GroupAlpha() > 0.f)
                    cover = std::max(cover, -e->offsetMin.y / engine::UIElement::kLayoutHeight);
    return cover;
}

// Where `p` shows on the reference screen (fractions, 0,0 bottom left); empty behind.
std::optional<Vector2> Shown(const StopView& s, const Vector3& p) {
    const Vector3 v = glm::inverse(s.look) * (p - s.eye);
    if (v.z <= 0.1f) return std::nullopt;
    const float t = std::tan(s.fov * engine::kDeg2Rad * 0.5f);
    const float aspect = IslandReach::kScreenWidth / IslandReach::kScreenHeight;
    return Vector2(v.x / (v.z * t * aspect), v.y / (v.z * t)) * 0.5f + Vector2(0.5f);
}

std::string Degrees(float d) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", d);
    return b;
}

// Empty when the beam can reach `p` and it shows clear of the HUD; else why not.
std::string Unreachable(const StopView& s, const Vector3& p, const BeamCast& beam, const DirectHand& hand, float cover) {
    const auto a = BeamCast::PivotAnglesFor(p - s.start, s.facing, beam.anglesOffsetC);
    if (!a) return "the beam cannot be turned to it";
    if (std::abs(a->x) > hand.angleByY)
        return "it needs a tilt of " + Degrees(a->x) + " degrees, past the hand's " + Degrees(hand.angleByY);
    if (std::abs(a->y) > hand.angleByX)
        return "it needs a turn of " + Degrees(a->y) + " degrees, past the hand's " + Degrees(hand.angleByX);
    const auto f = Shown(s, p);
    const float e = IslandReach::kEdge;
    if (!f || f->x < e || f->x > 1.f - e || f->y < e) return "it is off the screen";
    if (f->y > 1.f - cover - e)
        return "it shows under the HUD (at " + Degrees(f->y * 100.f) + "% of the screen's height; the HUD covers above " +
               Degrees((1.f - cover) * 100.f) + "%)";
    return {};
}

} // namespace

void IslandReach::Faults(const IslandManager& island, std::vector<std::string>& faults) {
    const PathManager* path = Fast::path();
    const engine::SplineComputer* spline = path ? path->SplineComp.get() : nullptr;
    const PlayerManager* player = Fast::player();
    const HandManager* hand = player ? player->Hand() : nullptr;
    const BeamCast* beam = hand ? hand->beam.get() : nullptr;
    const DirectHand* direct = hand ? hand->direct.get() : nullptr;
    const ShowHand* show = hand ? hand->show.get() : nullptr;
    const CameraMove* move = Fast::camMove();
    const engine::Camera* cam = move ? move->GetComponent<engine::Camera>() : nullptr;
    if (!spline || spline->triggerGroups().empty() || !beam || !direct || !show || !cam) return;
    const auto& stops = spline->triggerGroups().front().triggers;

    // This island's first stop comes after the stops of the islands before it.
    size_t first = 0;
    const engine::SceneObject* group = island.gameObject().parent();
    if (group)
        for (IslandManager* other : GameObjectExt::FindInHierarchy<IslandManager>(const_cast<engine::SceneObject*>(group)))
            if (other != &island && other->Number < island.Number) first += static_cast<size_t>(other->WaveCount());

    // The beam's start, in the runner's own frame, with the hand at its resting height.
    const engine::Transform& me = player->transform();
    const Vector3 raise(0.f, show->normalY - hand->transform().localPosition().y, 0.f);
    const Vector3 startLocal = glm::inverse(me.rotation()) * (beam->StartWorld() + raise - me.position());
    // The camera: its fight framing on its rig, the rig on its shortest leash.
    const engine::SceneObject* rig = move->gameObject().parent();
    const CameraFollow* follow = rig ? rig->GetComponent<CameraFollow>() : nullptr;
    const float leash = follow ? follow->radiusR.Min() : 0.f;
    const Quaternion rigTurn = rig ? rig->transform().rotation() : Quaternion(1.f, 0.f, 0.f, 0.f);
    const float cover = TopCover(island.world());

    const auto waves = IslandManager::WavesIn(island.gameObject());
    for (size_t w = 0; w < waves.size() && first + w < stops.size(); ++w) {
        const double at = stops[first + w].position;
        Vector3 facing = spline->Tangent(at);
        facing.y = 0.f;
        facing = engine::SafeNormalize(facing);
        if (facing == Vector3(0.f)) continue;
        const Vector3 halt = spline->Evaluate(at) + facing * kHalt;
        StopView s;
        s.facing = facing;
        s.start = halt + engine::LookRotation(facing) * startLocal;
        const Vector3 rigAt = halt - facing * leash;
        s.eye = rigAt + rigTurn * move->fightOri.position;
        s.look = rigTurn * engine::EulerToQuat(move->fightOri.angles);
        s.fov = cam->fieldOfView;
        const std::string stop = "at its stop for wave " + std::to_string(w + 1);

        for (const EnemyManager* e : waves[w]) {
            const std::string why = Unreachable(s, e->transform().position() + Vector3(0.f, kBodyHeight, 0.f), *beam, *direct, cover);
            if (!why.empty()) faults.push_back(e->gameObject().name() + " cannot be reached " + stop + ": " + why);
        }

        const MainFortress* fortress = island.Fortress.get();
        if (w + 1 != waves.size() || !fortress) continue;
        const GameParameters* params = Fast::gameParams();
        const float steadiness = params && params->Values() ? params->Values()->fortressSteadiness : 0.f;
        const auto chunks = GameObjectExt::FindInHierarchy<engine::FractureChunk>(const_cast<engine::SceneObject*>(&fortress->gameObject()));
        const int total = static_cast<int>(chunks.size());
        const int mustFall = total - static_cast<int>(std::floor(steadiness * static_cast<float>(total) + 1e-4f));
        int reachable = 0;
        for (const engine::FractureChunk* c : chunks)
            reachable += Unreachable(s, c->transform().position(), *beam, *direct, cover).empty() ? 1 : 0;
        if (reachable < mustFall)
            faults.push_back("the fortress cannot be brought down " + stop + ": " + std::to_string(mustFall) +
                             " of its chunks must fall and only " + std::to_string(reachable) +
                             " are within the hand's reach and clear of the HUD");
    }
}

} // namespace game
