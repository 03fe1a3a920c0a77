/*
 * Runs one island from its activation to its clean-up. ActivateIsland groups the registered
 * enemies into waves and sends the runner off; WaveReached starts the fight, and WavePassed,
 * called by IslandCheck, either advances CurrentWave and moves the runner on or demolishes the
 * island and asks the game for the next one. In between, IslandCheck reads OnPlaying and
 * CurrentWave to know what to test. The item lists hold references that may have gone empty, so
 * the derived lists keep live ones only.
 */
#include "game/islands/IslandManager.h"

#include <algorithm>
#include <charconv>

#include "engine/fracture/FractureChunk.h"
#include "engine/fracture/FracturedObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "game/enemies/ArcherManager.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/PikemanManager.h"
#include "game/core/Fast.h"
#include "game/core/GameSession.h"
#include "game/services/SlowMotion.h"
#include "game/services/SoundsManager.h"
#include "game/hover/FortressFragment.h"
#include "game/islands/IslandCheck.h"
#include "game/islands/IslandReach.h"
#include "game/islands/IslandRoad.h"
#include "game/islands/MainFortress.h"
#include "game/islands/PropManager.h"
#include "game/islands/PropSpawn.h"
#include "game/player/PlayerManager.h"
#include "toolkit/ext/GameObjectExt.h"

namespace game {

SKY_COMPONENT(IslandManager, engine::Component);

using toolkit::GameObjectExt;

namespace {
template <class T, class Out>
void AppendLive(const std::vector<engine::Ref<T>>& from, std::vector<Out*>& to) {
    for (const auto& r : from)
        if (T* t = r.get()) to.push_back(t);
}

// Ground-plane direction from the fractured object to the chunk; zero stays zero.
engine::Vector3 OutwardOf(const engine::FractureChunk& chunk) {
    const engine::FracturedObject* source = chunk.source();
    if (!source) return engine::Vector3(0.f);
    engine::Vector3 d = chunk.transform().position() - source->transform().position();
    d.y = 0.f;
    const float length = glm::length(d);
    return length > 0.f ? d / length : engine::Vector3(0.f);
}
} // namespace

void IslandManager::Operations(engine::OperationTable<IslandManager>& ops) {
    ops.Add("ActivateIsland", &IslandManager::ActivateIsland);
}

// ---------------------------------------------------------------------------------
// Engine hooks

void IslandManager::Awake() {
    gameObject().SetTag("Island");
    // A name without its number leaves the island at 0; the level checker names it.
    ParseNumber(gameObject().name(), Number);
    Road.Reset(GameObjectExt::FindFirstInHierarchy<IslandRoad>(&gameObject()));
    Fortress.Reset(GameObjectExt::FindFirstInHierarchy<MainFortress>(&gameObject()));
    check.Reset(GameObjectExt::GetOrAdd<IslandCheck>(&gameObject()));
    Archers.clear();
    Pikemans.clear();
    Props.clear();
    Arrows.clear();
    Fragments.clear();
    Spawns.clear();
}

void IslandManager::OnDestroy() {
    // A clean-up still waiting from DemolishAndClean is called off together with its island.
    cleanTw.Kill();
    if (GameSession* game = Fast::game())
        std::erase_if(game->Islands, [this](const engine::Ref<IslandManager>& r) { return r.get() == this; });
}

void IslandManager::ConfigurationFaults(std::vector<std::string>& faults) const {
    int number = 0;
    if (!ParseNumber(gameObject().name(), number))
        faults.push_back("an island's name must end in \"_\" and its number (\"Island_1\")");
    auto* self = const_cast<engine::SceneObject*>(&gameObject());
    if (!GameObjectExt::FindFirstInHierarchy<MainFortress>(self))
        faults.push_back("an island needs a MainFortress in its hierarchy");
    bool firstWave = false;
    for (EnemyManager* e : GameObjectExt::FindInHierarchy<EnemyManager>(self)) firstWave |= e->waveNumber == 1;
    if (!firstWave) faults.push_back("an island needs at least one enemy of wave 1");
    IslandReach::Faults(*this, faults);
}

bool IslandManager::ParseNumber(const std::string& name, int& number) {
    const size_t first = name.find('_');
    if (first == std::string::npos) return false;
    // The number is the piece between the first underscore and the second one or the end:
    // "Island_3" and "Island_3_b" both give 3. The whole piece must parse, so "Island_3b" fails,
    // as do an empty piece and a value too large for an int; the output then keeps its old value.
    const size_t end = name.find('_', first + 1);
    const std::string_view piece(name.data() + first + 1, (end == std::string::npos ? name.size() : end) - first - 1);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec != std::errc() || ptr != piece.data() + piece.size() || piece.empty()) return false;
    number = value;
    return true;
}

// ---------------------------------------------------------------------------------
// The wave cycle

void IslandManager::ActivateIsland() {
    FormEnemiesWaves();
    MoveToWave(false);
}

void IslandManager::FormEnemiesWaves() {
    EnemiesWaves.clear();
    // Indexes must run on without a gap: enemies with indexes 0, 1 and 3 make two waves, and those
    // with 3 join none, so PlayWave does not activate them.
    for (int i = 0;; ++i) {
        std::vector<engine::Ref<EnemyManager>> wave;
        for (EnemyManager* e : Enemies())
            if (e->WaveIndex() == i) wave.emplace_back(e);
        if (wave.empty()) break;
        EnemiesWaves.push_back(std::move(wave));
    }
}

void IslandManager::MoveToWave(bool toWave) {
    if (PlayerManager* player = Fast::player()) player->StartMoving(toWave);
}

void IslandManager::WaveReached() {
    if (PlayerManager* player = Fast::player()) player->StartFight();
    PlayWave();
}

void IslandManager::PlayWave() {
    // An island without waves, or one whose waves are over, has nothing to play.
    if (OnPlaying || CurrentWave < 0 || CurrentWave >= MaxWaves()) return;
    OnPlaying = true;
    // A copy, so the loop stays valid should an Activate call change EnemiesWaves.
    const auto wave = EnemiesWaves[static_cast<size_t>(CurrentWave)];
    for (const auto& enemy : wave)
        if (EnemyManager* e = enemy.get()) e->Activate();
    if (IsLastWave())
        if (MainFortress* fortress = Fortress.get()) fortress->MakeActive();
}

void IslandManager::WavePassed() {
    // Cleared before the runner is sent on, because PlayWave refuses to start a wave while this is
    // still set.
    OnPlaying = false;
    WaveEnded();
}

void IslandManager::WaveEnded() {
    SoundsManager* sounds = Fast::sounds();
    if (IsLastWave()) {
        if (sounds) sounds->PlayPassedSFX();
        DemolishAndClean();
        if (GameSession* game = Fast::game()) game->StartNextIsland();
    } else {
        if (sounds) sounds->PlayPerfectSFX();
        // Advanced before the runner sets off, so that the next PlayWave finds the new wave. After
        // the last wave it stays put.
        ++CurrentWave;
        MoveToWave(true);
    }
}

void IslandManager::DemolishAndClean() {
    if (MainFortress* fortress = Fortress.get()) {
        if (SlowMotion* slow = Fast::slowMo()) slow->MakeBlowSlowMo(slow->collapseSlow);
        std::vector<engine::Ref<engine::FractureChunk>> chunks;
        // Collected first, because the loop below detaches chunks and so changes the very set
        // being read. A chunk that is gone by its turn reads as null and is skipped.
        for (engine::FractureChunk* c : fortress->ConnectedChunks()) chunks.emplace_back(c);
        for (const auto& ref : chunks) {
            engine::FractureChunk* chunk = ref.get();
            if (!chunk) continue;
            const engine::Vector3 d = OutwardOf(*chunk);
            engine::Rigidbody* body = chunk->body();
            if (engine::FracturedObject* source = chunk->source()) source->Detach(chunk, true);
            // VelocityChange ignores mass, so light and heavy chunks leave alike: an outward
            // direction of (0.6, 0, 0.8) adds (18, 0, 24). A chunk directly above or below the
            // source's position gets no push.
            if (body) body->AddForce(d * kDemolishSpeed, engine::ForceMode::VelocityChange);
        }
    }
    cleanTw.Kill();
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) {
        // The delayed call holds a reference instead of the bare pointer, so it does nothing if
        // the island is gone by then. The delay is unscaled, so the slow motion started above does
        // not stretch it.
        engine::Ref<IslandManager> self(this);
        cleanTw = tweens->DelayedCall(kCleanDelay, [self] {
            if (self) self->CleanIsland();
        }, true);
    }
}

void IslandManager::CleanIsland() {
    // AllItems returns a list of its own, so items taking themselves off the island's lists during
    // the loop do not upset it.
    for (IslandItem* item : AllItems()) item->WipeOut();
    for (const auto& spawn : Spawns)
        if (PropSpawn* s = spawn.get()) engine::SceneObject::Destroy(&s->gameObject());
    Spawns.clear();
}

void IslandManager::TotalClean() {
    // Unlike CleanIsland, this destroys the components rather than wiping the items out; only the
    // spawns go with their whole objects. The road and the fortress must clean up before they are
    // destroyed.
    if (IslandRoad* road = Road.get()) {
        road->Clean();
        engine::Component::Destroy(road);
    }
    if (MainFortress* fortress = Fortress.get()) {
        fortress->Clean();
        engine::Component::Destroy(fortress);
    }
    for (IslandItem* item : AllItems()) engine::Component::Destroy(item);
    for (const auto& spawn : Spawns)
        if (PropSpawn* s = spawn.get()) engine::SceneObject::Destroy(&s->gameObject());
    Spawns.clear();
}

HoverObject* IslandManager::NearestStanding(const engine::Vector3& from) const {
    return check ? check->NearestStanding(from) : nullptr;
}

// ---------------------------------------------------------------------------------
// Derived lists

std::vector<EnemyManager*> IslandManager::Enemies() const {
    std::vector<EnemyManager*> out;
    AppendLive(Archers, out);
    AppendLive(Pikemans, out);
    return out;
}

std::vector<HoverObject*> IslandManager::NonEnemies() const {
    std::vector<HoverObject*> out;
    AppendLive(Props, out);
    AppendLive(Arrows, out);
    AppendLive(Fragments, out);
    return out;
}

std::vector<HoverObject*> IslandManager::Hovers() const {
    std::vector<HoverObject*> out;
    for (EnemyManager* e : Enemies()) out.push_back(e);
    for (HoverObject* h : NonEnemies()) out.push_back(h);
    return out;
}

std::vector<std::vector<EnemyManager*>> IslandManager::WavesIn(const engine::SceneObject& island) {
    // Read from the hierarchy rather than from Archers and Pikemans, so it works before the
    // enemies have registered. The grouping must match FormEnemiesWaves, or WaveCount would differ
    // from the waves that get played.
    const auto enemies = GameObjectExt::FindInHierarchy<EnemyManager>(const_cast<engine::SceneObject*>(&island));
    std::vector<std::vector<EnemyManager*>> waves;
    for (int i = 0;; ++i) {
        std::vector<EnemyManager*> wave;
        for (EnemyManager* e : enemies)
            if (e->WaveIndex() == i) wave.push_back(e);
        if (wave.empty()) return waves;
        waves.push_back(std::move(wave));
    }
}

std::vector<IslandItem*> IslandManager::AllItems() const {
    std::vector<IslandItem*> out;
    // Spawns are not among the hovers, which is why both clean-ups deal with them separately.
    for (HoverObject* h : Hovers()) out.push_back(h);
    return out;
}

} // namespace game
