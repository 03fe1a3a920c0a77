/*
 * Gathers figures about the level in play and writes them as one JSON line when the tracker closes
 * it. Knock-downs arrive by event, while Sample reads hover objects, enemies, camera and player
 * once a frame; both add to the same figures_. On a load the tracker first closes the old level,
 * which writes figures_ through Ended, and then calls Loaded, which clears them for the new one.
 * The camera and player figures compare a frame with the one before, so their last values are kept
 * between calls.
 */
#include "PlayStats.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/spline/SplineFollower.h"
#include "game/enemies/ArcherManager.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/PikemanManager.h"
#include "game/core/Fast.h"
#include "game/flow/GameManager.h"
#include "game/hover/HoverObject.h"
#include "game/hover/HoverPush.h"
#include "game/hover/FortressFragment.h"
#include "game/islands/IslandManager.h"
#include "game/islands/PropManager.h"
#include "game/player/HandManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerMovement.h"
#include "toolkit/ext/GameObjectExt.h"

namespace app {

namespace {
// Millimetres and milliseconds are plenty, and keep the lines short.
double Round(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// An empty value means nothing was measured; null keeps that apart from a measured 0.
nlohmann::ordered_json OrNull(const std::optional<float>& v) {
    return v ? nlohmann::ordered_json(Round(*v)) : nlohmann::ordered_json(nullptr);
}

// The first value is taken even when it is negative, which a peak starting at 0 would hide.
void Raise(std::optional<float>& peak, float v) {
    if (!peak || v > *peak) peak = v;
}

// Degrees between two orientations, exact for small angles too.
float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    // The rotation that leads from a to b. Its vector part has the length of the sine of half the
    // angle, and w is the cosine. The absolute value of w makes q and -q, which are the same
    // orientation, give the same result, so the angle stays within 0 to 180. For a quarter turn
    // both are about 0.707: atan2 gives 45 degrees, doubled to 90.
    const engine::Quaternion d = b * glm::inverse(a);
    const float s = glm::length(glm::vec3(d.x, d.y, d.z));
    return glm::degrees(2.f * std::atan2(s, std::abs(d.w)));
}

// The player moved less than this between two frames: it stands.
constexpr float kStill = 1e-4f;
} // namespace

// The tracker's callbacks use the stream and the figures, so tracker_ is declared after them: it
// is built later and destroyed earlier than what it writes to.
PlayStats::PlayStats(std::ostream& out)
    : out_(out), tracker_([this](const LevelTracker::Level& l) { Ended(l); }, [this] { Loaded(); }) {
    knockedDown_ = game::EnemyManager::KnockedDown.Subscribe(this, &PlayStats::KnockedDown);
}

std::unique_ptr<std::ofstream> PlayStats::OpenFile(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    // With the error code this overload does not throw; a path that does not exist yet simply
    // counts as no folder and is created below.
    if (std::filesystem::is_directory(file, ec)) {
        *error = "cannot write stats to " + file.string() + ": it is a folder";
        return nullptr;
    }
    // Cleared so that a code left by an earlier call is not reported as the reason this open
    // failed.
    errno = 0;
    auto out = std::make_unique<std::ofstream>(file, std::ios::app);
    if (!out->is_open()) {
        *error = "cannot write stats to " + file.string() + ": " + (errno ? std::strerror(errno) : "cannot open it");
        return nullptr;
    }
    return out;
}

// ---------------------------------------------------------------------------------
// The level loop

void PlayStats::Loaded() {
    // The previous level's line is already written here, because the tracker closes that level
    // before it calls this.
    figures_ = Figures{};
    camera_.Reset();
    cameraRotation_.reset();
    playerPosition_.reset();
    // The cache is keyed by island address, and a new level's island may get the address of a
    // destroyed one.
    grounds_.clear();
}

void PlayStats::Ended(const LevelTracker::Level& level) {
    out_ << ToJson(level, figures_).dump() << '\n';
    // Pushes the line out now, so it is in the file even if the run dies later, and a failed write
    // shows in the stream's state for the check below.
    out_.flush();
    if (!out_ && !writeFailed_) {
        // Set once, so the error text of the first failure is the one kept.
        writeFailed_ = true;
        writeError_ = errno ? std::strerror(errno) : "";
    }
    // Counts levels that ended, whether or not their line could be written.
    ++ended_;
}

// ---------------------------------------------------------------------------------
// Knock-downs

void PlayStats::KnockedDown(game::EnemyManager&, game::EnemyManager::DownCause cause, engine::Collider* struckBy) {
    // The level stays current after it has finished or failed, so late knock-downs still count for
    // it; before the first load and after a Flush there is none to count for.
    if (tracker_.current()) ++figures_.knockdowns[CauseOf(cause, struckBy)];
}

PlayStats::Cause PlayStats::CauseOf(game::EnemyManager::DownCause cause, const engine::Collider* struckBy) {
    using Down = game::EnemyManager::DownCause;
    if (cause == Down::Beam) return kBeam;
    // From here on the cause is a strike with a known collider, and what that collider belongs to
    // decides.
    if (cause != Down::Strike || !struckBy) return kOther;
    // A limb's collider belongs to the ragdoll's object above it.
    const game::HoverObject* hover = struckBy->gameObject().GetComponentInParent<game::HoverObject>();
    if (!hover) return kOther;
    // Only the beam's release starts a push: a push, running or past, is a throw.
    if (hover->push && hover->push->pushTime) return kThrown;
    // Tested after the push, so an arrow that the player threw counts as thrown and not as an
    // enemy's.
    if (dynamic_cast<const game::ArrowManager*>(hover)) return kEnemyArrow;
    return kOther;
}

// ---------------------------------------------------------------------------------
// Frames

void PlayStats::Sample() {
    // SampleCamera reads the current level without a check of its own and relies on this one.
    if (!tracker_.current() || !game::Fast::GamePlaying()) return;
    Figures& l = figures_;
    SampleHovers(l);
    SampleEnemies(l);
    SampleCamera(l);
    SamplePlayer(l);
}

PlayStats::Kind PlayStats::KindOf(const game::HoverObject& hover) {
    if (dynamic_cast<const game::ArcherManager*>(&hover)) return kArcher;
    if (dynamic_cast<const game::PikemanManager*>(&hover)) return kPikeman;
    if (dynamic_cast<const game::FortressFragment*>(&hover)) return kFragment;
    if (dynamic_cast<const game::PropManager*>(&hover)) return kProp;
    if (dynamic_cast<const game::ArrowManager*>(&hover)) return kArrow;
    // kKinds is both the number of kinds and the answer for none, so a caller must rule it out
    // before using the result as an index.
    return kKinds;
}

float PlayStats::GroundOf(game::Island& island) {
    const int ground = engine::LayerMask::NameToLayer("Ground");
    std::optional<float> top;
    // Only solid, enabled colliders on the layer count, and the highest top wins: tops at 2 and
    // 3.5 give 3.5.
    for (engine::Collider* c : toolkit::GameObjectExt::FindInHierarchy<engine::Collider>(&island.gameObject()))
        if (c->gameObject().layer() == ground && !c->isTrigger() && c->isActiveAndEnabled()) Raise(top, c->bounds().max().y);
    return top ? *top : island.transform().position().y;
}

float PlayStats::Ground(game::Island* island) {
    // Without an island, heights are measured from world height 0.
    if (!island) return 0.f;
    for (const auto& [i, y] : grounds_)
        if (i == island) return y;
    // Measured at the first request in a level and reused until the next load, which saves walking
    // the island's hierarchy every frame; the value does not follow an island that moves
    // afterwards.
    const float y = GroundOf(*island);
    grounds_.emplace_back(island, y);
    return y;
}

void PlayStats::SampleHovers(Figures& l) {
    const game::GameManager* gm = game::Fast::gameMgr();
    if (!gm) return;
    // Drops references whose object is gone, so the list searched below for every hover object
    // stays short.
    std::erase_if(l.liftedSeen, [](const engine::Ref<game::HoverObject>& r) { return !r; });
    for (const auto& ref : gm->Hovers) {
        game::HoverObject* h = ref.get();
        if (!h) continue;
        const Kind kind = KindOf(*h);
        if (kind == kKinds) continue;
        // An object that is let go and lifted again in the same level is still in liftedSeen, so
        // it counts once.
        if (std::none_of(l.liftedSeen.begin(), l.liftedSeen.end(), [h](const auto& r) { return r.get() == h; })) {
            l.liftedSeen.emplace_back(h);
            ++l.lifted[kind];
        }
        // Peaks are heights above the object's main island, taken over each of its bodies: a body
        // at 7.5 over ground at 2 gives 5.5.
        const float ground = Ground(h->MainIsland.get());
        for (const auto& rb : h->RigBodies)
            if (rb) Raise(l.liftedPeak[kind], rb->position().y - ground);
    }
}

void PlayStats::SampleEnemies(Figures& l) {
    const game::GameManager* gm = game::Fast::gameMgr();
    if (!gm) return;
    for (const auto& islandRef : gm->Islands) {
        game::IslandManager* island = islandRef.get();
        if (!island) continue;
        const float ground = Ground(island);
        for (game::EnemyManager* e : island->Enemies()) {
            if (!e || e->IsFailed) continue;
            // The index into standingPeakByKind: 0 for an archer, 1 for every other enemy.
            const size_t kind = KindOf(*e) == kArcher ? 0 : 1;
            // An archer's ground is the spot on the fortress where it stands (its root);
            // a pikeman's is the island's.
            const float under = kind == 0 ? e->transform().position().y : ground;
            for (const auto& rb : e->RigBodies)
                if (rb) {
                    const float h = rb->position().y - under;
                    Raise(l.standingEnemyPeak, h);
                    Raise(l.standingPeakByKind[kind], h);
                }
        }
    }
}

void PlayStats::SampleCamera(Figures& l) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        camera_.Reset();
        cameraRotation_.reset();
        return;
    }
    engine::SceneObject* obj = &cam->gameObject();
    // Read even when nothing can be compared yet, since it is the base for the next frame's turn.
    const engine::Quaternion q = obj->transform().rotation();
    // Another camera is a cut, not a turn.
    if (camera_.get() == obj && cameraRotation_) {
        const float turn = AngleBetween(*cameraRotation_, q);
        // Strictly greater, so of equal turns the earliest keeps its time, and a camera that never
        // turns leaves cameraMaxTurnAt empty.
        if (turn > l.cameraMaxTurn) {
            l.cameraMaxTurn = turn;
            l.cameraMaxTurnAt = engine::Time::time() - tracker_.current()->start;
        }
    }
    camera_.Reset(obj);
    cameraRotation_ = q;
}

void PlayStats::SamplePlayer(Figures& l) {
    const game::PlayerManager* player = game::Fast::player();
    if (!player) {
        // Forgotten, so that a player who appears again elsewhere is not taken to have run there.
        playerPosition_.reset();
        return;
    }
    const float dt = engine::Time::deltaTime();
    const game::HandManager* hand = player->Hand();
    if (hand && hand->IsActive) l.inputSeconds += dt;
    const engine::Vector3 p = player->transform().position();
    const engine::SplineFollower* follower = player->movement ? player->movement->follower.get() : nullptr;
    // Time counts as running only if the follower is on and the player really moved since the last
    // sample. The first sample after a load has no earlier position and adds nothing.
    if (follower && follower->follow() && playerPosition_ && glm::length(p - *playerPosition_) > kStill) l.runSeconds += dt;
    // Stored whether or not the player ran, so the next step is measured over one sample only.
    playerPosition_ = p;
}

// ---------------------------------------------------------------------------------
// Output

nlohmann::ordered_json PlayStats::ToJson(const LevelTracker::Level& level, const Figures& l) const {
    // In the order of the Result enum, which indexes it; the words differ from those LevelSummary
    // prints.
    static constexpr const char* kResults[] = {"Complete", "Fail", "Unplayable", "Stopped"};
    nlohmann::ordered_json j;
    j["level"] = level.level;
    j["result"] = kResults[static_cast<int>(*level.result)];
    j["seconds"] = Round(level.Seconds());
    auto& knocks = j["knockdowns"] = nlohmann::ordered_json::object();
    for (int c = 0; c < kCauses; ++c) knocks[kCauseNames[c]] = l.knockdowns[c];
    auto& lifted = j["lifted"] = nlohmann::ordered_json::object();
    auto& peaks = j["liftedPeak"] = nlohmann::ordered_json::object();
    for (int k = 0; k < kKinds; ++k) {
        lifted[kKindNames[k]] = l.lifted[k];
        peaks[kKindNames[k]] = OrNull(l.liftedPeak[k]);
    }
    j["standingEnemyPeak"] = OrNull(l.standingEnemyPeak);
    j["standingEnemyPeakByKind"] = {{"archer", OrNull(l.standingPeakByKind[0])},
                                    {"pikeman", OrNull(l.standingPeakByKind[1])}};
    j["cameraMaxTurn"] = Round(l.cameraMaxTurn);
    j["cameraMaxTurnAt"] = OrNull(l.cameraMaxTurnAt);
    j["inputSeconds"] = Round(l.inputSeconds);
    j["runSeconds"] = Round(l.runSeconds);
    return j;
}

} // namespace app
