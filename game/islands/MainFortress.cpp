/*
 * Prepares a fractured object to be broken chunk by chunk and reports how much of it still stands.
 * Awake collects the chunks, pairs each with a fragment component, counts the attached ones, and
 * marks those near the ground as supports. Later the kit reports each detached chunk, which is
 * passed on to that chunk's own fragment. Integrity and MarkChunk keep no tally: both ask the
 * chunks afresh through ConnectedChunks.
 */
#include "game/islands/MainFortress.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "engine/fracture/FractureChunk.h"
#include "engine/fracture/FracturedObject.h"
#include "game/hover/FortressFragment.h"
#include "toolkit/ext/BoundsExt.h"
#include "toolkit/ext/GameObjectExt.h"

namespace game {

SKY_COMPONENT(MainFortress, toolkit::MonoValues);

using toolkit::GameObjectExt;

namespace {
constexpr const char* kInactiveLayer = "Inactive";
constexpr const char* kFortressLayer = "Fortress";
constexpr const char* kFortressTag = "Fortress";
} // namespace

void MainFortress::Awake() {
    Fractured.Reset(GetComponent<engine::FracturedObject>());
    Chunks.clear();
    Fragments.clear();
    for (engine::FractureChunk* c : GameObjectExt::FindInHierarchy<engine::FractureChunk>(&gameObject()))
        Chunks.emplace_back(c);
    // Fragments is filled in the order of Chunks, so the same index in both lists means the same
    // chunk.
    for (const auto& c : Chunks) {
        FortressFragment* fragment = GameObjectExt::GetOrAdd<FortressFragment>(&c->gameObject());
        Fragments.emplace_back(fragment);
    }
    // Chunks already detached at this point stay out of the total, so that Integrity starts at 1.
    TotalChunks = 0;
    for (const auto& c : Chunks)
        if (!c->IsDetached()) ++TotalChunks;
    gameObject().SetTag(kFortressTag);
    MakeInactive();
    MarkSupports();
    // Repeated because MarkSupports has the kit rebuild in between; Awake thus ends with the whole
    // hierarchy on the inactive layer.
    MakeInactive();
}

void MainFortress::Start() {
    // A kit added after the fortress: the hook finds us at each detach anyway.
    if (!Fractured) Fractured.Reset(GetComponent<engine::FracturedObject>());
}

void MainFortress::ConfigurationFaults(std::vector<std::string>& faults) const {
    // Looks up the kit and the chunks itself instead of reading Fractured and Chunks, so the
    // answer does not depend on Awake having run.
    const engine::FracturedObject* kit = GetComponent<engine::FracturedObject>();
    if (!kit)
        faults.push_back("a fortress needs a FracturedObject on its own object, or its chunks never turn loose");
    auto* self = const_cast<engine::SceneObject*>(&gameObject());
    const auto chunks = GameObjectExt::FindInHierarchy<engine::FractureChunk>(self);
    if (chunks.empty()) faults.push_back("a fortress needs chunks (FractureChunk) in its hierarchy");
    if (!kit) return;
    // The hook: the kit's detach notification must reach this fortress, for every chunk.
    if (engine::FractureListener* heard = kit->listener(); heard != this)
        faults.push_back(heard ? "the FracturedObject tells another listener of its detached chunks, not the fortress: "
                                 "no chunk ever turns loose"
                               : "the FracturedObject does not reach the fortress: no chunk ever turns loose");
    std::vector<std::string> strays;
    for (const engine::FractureChunk* c : chunks)
        if (c->source() != kit) strays.push_back(c->gameObject().name());
    if (!strays.empty()) {
        std::string names;
        // Names at most three: strays a, b, c, d are listed as "a, b, c, ...", while the message
        // still gives the full count of 4.
        for (size_t i = 0; i < strays.size() && i < 3; ++i) names += (i ? ", " : "") + strays[i];
        if (strays.size() > 3) names += ", ...";
        faults.push_back(std::to_string(strays.size()) +
                         " chunk(s) belong to another FracturedObject than the fortress's, so they break away "
                         "without turning loose: " + names);
    }
}

void MainFortress::MarkSupports() {
    // Measured in world height from the fortress's own position: with it at y = 2 the limit is
    // 2.2, so a chunk whose box starts at 2.15 is a support and one starting at 2.3 is not.
    const float foot = PositionY() + kSupportHeight;
    for (const auto& c : Chunks) {
        const engine::Bounds box = toolkit::BoundsExt::GetTotalBounds(&c->gameObject(), toolkit::BoundsType::Collider);
        c->isSupport = box.min().y <= foot;
    }
    // The kit read the supports when it was created; let it see the new ones.
    if (engine::FracturedObject* f = Fractured.get()) f->Rebuild();
}

void MainFortress::MakeActive() { GameObjectExt::SetUniformLayer(&gameObject(), kFortressLayer); }

void MainFortress::MakeInactive() { GameObjectExt::SetUniformLayer(&gameObject(), kInactiveLayer); }

void MainFortress::FragmentDetached(engine::SceneObject& chunk) {
    if (FortressFragment* fragment = chunk.GetComponent<FortressFragment>()) fragment->FragmentDetached();
}

std::vector<engine::FractureChunk*> MainFortress::ConnectedChunks() const {
    std::vector<engine::FractureChunk*> out;
    for (const auto& c : Chunks)
        if (engine::FractureChunk* chunk = c.get(); chunk && !chunk->IsDetached()) out.push_back(chunk);
    return out;
}

engine::FractureChunk* MainFortress::MarkChunk(const engine::Vector3& eye, const engine::Vector3& facing,
                                              const std::function<bool(const engine::Vector3&)>& aimable) const {
    engine::Vector3 ahead(facing.x, 0.f, facing.z);
    ahead = engine::SafeNormalize(ahead);
    // A view straight up or down leaves nothing once flattened, so a fixed direction stands in.
    if (ahead == engine::Vector3(0.f)) ahead = engine::Vectors::Forward;
    // Ahead turned a quarter within the ground plane: (0, 0, 1) gives (1, 0, 0).
    const engine::Vector3 side(ahead.z, 0.f, -ahead.x);
    const float foot = PositionY();
    const auto chunks = ConnectedChunks();
    // The nearest attached chunk sets depth zero, whether or not it can be aimed at, so the score
    // does not depend on how far away the eye stands.
    float front = 1e9f;
    for (const engine::FractureChunk* c : chunks) front = std::min(front, glm::dot(c->transform().position() - eye, ahead));
    engine::FractureChunk* best = nullptr;
    float bestScore = 1e9f;
    for (engine::FractureChunk* c : chunks) {
        const engine::Vector3 p = c->transform().position();
        const float depth = glm::dot(p - eye, ahead) - front;
        const float lateral = std::abs(glm::dot(p - eye, side));
        const float height = p.y - foot;
        // Lowest wins, and the ideal height is 1.5 above the foot. At that height, a chunk on the
        // front face 2 to the side scores 0.7 and beats a centred one 1 deeper, which scores 1.5.
        const float score = depth * 1.5f + lateral * 0.35f + std::abs(height - 1.5f) * 0.5f;
        // The score is compared first so that aimable runs only for chunks that would take the
        // lead; on a tie the earlier chunk stays.
        if (score < bestScore && (!aimable || aimable(p))) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

float MainFortress::Integrity() const {
    return static_cast<float>(ConnectedChunks().size()) / static_cast<float>(TotalChunks);
}

} // namespace game
