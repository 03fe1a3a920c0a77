// A world's start and end, and the services it holds.
#include "engine/world/World.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Contract.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/haptics/NullHapticBackend.h"
#include "engine/input/InputSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/report/ProgressionReport.h"
#include "engine/tween/TweenManager.h"
#include "engine/world/DefaultSystems.h"

namespace engine {

World::World(WorldOptions options) : options_(std::move(options)) {
    if (options_.assetsDir.empty()) options_.assetsDir = SKYBEAM_ASSETS_DIR;
    // Everything the static facades keep starts afresh in this world's own state, and
    // ends with it: no world sees another's ids, clock, screen or services.
    ActiveWorld active(*this);
    Log::SetEcho(options_.echoLog);
    Random::Seed(options_.seed);
    ProjectSettings::Load(AssetPath("project.json"));
    Time::SetFixedDeltaTime(ProjectSettings::Get().fixedTimestep);
    tweens_ = std::make_unique<TweenManager>();
    TweenManager::SetCurrent(tweens_.get());
    templates_ = std::make_unique<TemplateLibrary>(AssetPath("templates"));
    input_ = std::make_unique<ScriptedInputSource>();
    prefs_ = options_.dataDir.empty() ? PlayerPrefs::InMemory() : PlayerPrefs::Open(options_.dataDir);
    PlayerPrefs::SetCurrent(prefs_.get());
    report_ = options_.dataDir.empty() ? ProgressionReport::InMemory() : ProgressionReport::Open(options_.dataDir);
    ProgressionReport::SetCurrent(report_.get());
    audio_ = std::make_unique<NullAudioBackend>();
    AudioBackend::SetCurrent(audio_.get());
    haptics_ = std::make_unique<NullHapticBackend>();
    HapticBackend::SetCurrent(haptics_.get());
    CreateDefaultSystems(*this);
}

World::~World() {
    {
        // What the world made goes while it is still the active one, so what each piece
        // clears on its way out is this world's.
        ActiveWorld active(*this);
        Shutdown();
        input_.reset();
        tweens_.reset();
        templates_.reset();
        report_.reset();
        prefs_.reset();
        haptics_.reset();
        audio_.reset();
    }
    StopBeingActive();
}

std::filesystem::path World::AssetPath(const std::filesystem::path& relative) const {
    return options_.assetsDir / relative;
}

void World::Shutdown() {
    if (shutDown_) return;
    SKY_CONTRACT(!InCall(), "Shutdown: not from inside the world's own calls");
    ActiveWorld active(*this);
    shutDown_ = true;
    for (auto& s : systems_) s->Shutdown();
    // Destroy everything (hooks run), then drop pending work.
    std::vector<Object*> all;
    for (auto& [scene, roots] : roots_)
        for (SceneObject* r : roots) all.push_back(r);
    DestroyBatch(all);
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    invokes_.clear();
    dueInvokes_.clear();
    pendingDestroy_.clear();
    FreeDead();
    if (tweens_) tweens_->KillAll(false);
    systems_.clear();
    PlayerPrefs::SetCurrent(nullptr);
    ProgressionReport::SetCurrent(nullptr);
    AudioBackend::SetCurrent(nullptr);
    HapticBackend::SetCurrent(nullptr);
    TweenManager::SetCurrent(nullptr);
}

void World::AddSystem(std::unique_ptr<WorldSystem> system) { systems_.push_back(std::move(system)); }

void World::SetInputSource(std::unique_ptr<InputSource> source) { input_ = std::move(source); }

std::unique_ptr<InputSource> World::ReleaseInputSource() { return std::move(input_); }

} // namespace engine
