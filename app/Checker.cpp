#include "Checker.h"

#include <algorithm>
#include <cstdio>

#include "ServiceCheck.h"
#include "TemplateCycles.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "engine/data/LoadContext.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TemplateLibrary.h"

namespace app {

namespace {
constexpr const char* kStartScene = "StartScene";
constexpr const char* kLevelPrefix = "Level_";

std::vector<std::string> Stems(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::unique_ptr<engine::World> FreshWorld(const std::filesystem::path& assets) {
    engine::Log::Clear();
    engine::WorldOptions o;
    o.assetsDir = assets;
    o.echoLog = false;
    return std::make_unique<engine::World>(o);
}

// Errors the game itself logged while the data was built count as faults too.
void TakeLoggedErrors(std::vector<std::string>& into) {
    for (const auto& line : engine::Log::Lines())
        if (line.level == engine::LogLevel::Error) into.push_back(line.text);
    engine::Log::Clear();
}
} // namespace

Checker::Checker(std::filesystem::path assetsDir) : assets_(std::move(assetsDir)) {}

void Checker::CheckScene(const std::string& name) {
    auto world = FreshWorld(assets_);
    std::vector<std::string> services;
    if (name != kStartScene) {
        world->LoadSceneNow(kStartScene);
        engine::Log::Clear();  // the start scene is checked on its own
        services = ServiceCheck::StartPresent(*world);
    }
    std::vector<engine::LoadError> errors;
    world->LoadSceneNow(name, &errors, true);
    for (const auto& e : errors)
        if (!e.warning) faults_.push_back(e.ToString());
    TakeLoggedErrors(faults_);
    // Services the game needs, where the game looks for them.
    const auto file = [&](const std::string& scene) { return (assets_ / "scenes" / (scene + ".json")).string(); };
    std::vector<std::string> missing;
    if (name == kStartScene) missing = ServiceCheck::StartScene(*world, file(name));
    if (name.starts_with(kLevelPrefix)) {
        missing = ServiceCheck::Level(*world, file(name));
        for (auto& f : ServiceCheck::Lost(*world, services, file(kStartScene))) missing.push_back(std::move(f));
    }
    faults_.insert(faults_.end(), missing.begin(), missing.end());
    world->Shutdown();
}

void Checker::CheckTemplate(const std::string& name) {
    auto world = FreshWorld(assets_);
    world->LoadSceneNow(kStartScene);
    engine::Log::Clear();
    const engine::Template* t = world->templates().Find(name);
    TakeLoggedErrors(faults_);  // a template that does not parse
    if (!t) {
        world->Shutdown();
        return;
    }
    // A template's components are judged where a scene places them (an island's name
    // and waves, a follower's path are level data); on its own only its data is checked.
    engine::SceneLoader loader(*world);
    loader.Instantiate(*t, nullptr);
    for (const auto& e : loader.errors())
        if (!e.warning) faults_.push_back(e.ToString());
    TakeLoggedErrors(faults_);
    world->Shutdown();
}

int Checker::Run() {
    const auto scenes = Stems(assets_ / "scenes");
    const auto templates = Stems(assets_ / "templates");
    if (std::find(scenes.begin(), scenes.end(), kStartScene) == scenes.end())
        faults_.push_back((assets_ / "scenes").string() + ": no \"StartScene\"");
    for (const auto& s : scenes) CheckScene(s);
    for (const auto& t : templates) CheckTemplate(t);
    for (auto& f : TemplateCycles(assets_)) faults_.push_back(std::move(f));
    // The same fault can surface from several loads (a template used by many scenes).
    std::vector<std::string> unique;
    for (auto& f : faults_)
        if (std::find(unique.begin(), unique.end(), f) == unique.end()) unique.push_back(f);
    faults_ = std::move(unique);
    for (const auto& f : faults_) std::printf("%s\n", f.c_str());
    std::printf("checked %zu scenes and %zu templates: %zu fault%s\n", scenes.size(), templates.size(),
                faults_.size(), faults_.size() == 1 ? "" : "s");
    return static_cast<int>(faults_.size());
}

} // namespace app
