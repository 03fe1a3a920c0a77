/*
 * Runs several passes over an assets folder and prints what they found. Run lists the scene and
 * template names, then parses the files, which fills blocked_; the loading passes skip those keys
 * and load each remaining file in a world of its own. The passes share the lists faults_ and
 * notes_, and the scene pass also leaves the key uses and the start scene's languages behind, so
 * the language pass has to come after it. The engine's log is shared by all worlds: it is cleared
 * before a load and drained into faults_ afterwards.
 */
#include "Checker.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "ServiceCheck.h"
#include "TemplateCycles.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SceneWriter.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/world/World.h"
#include "game/flow/LevelManager.h"
#include "toolkit/localization/LocalizationManager.h"

namespace app {

namespace {
constexpr const char* kStartScene = "StartScene";
constexpr const char* kLevelPrefix = "Level_";

// The error code makes a folder that cannot be opened give an empty list instead of an exception.
// Directory order is unspecified, so the names are sorted to keep the output the same from run to
// run; the order is by text, which puts Level_10 before Level_2.
std::vector<std::string> Stems(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Clears the shared log first, so that errors drained later belong to this world and not to the
// one before it.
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
    // Without this a second call for the same world, as CheckTemplate makes, would take the same
    // lines again.
    engine::Log::Clear();
}

// Every text in a data file: a file that names a template anywhere (an instance, a
// template field) relies on it.
void CollectTexts(const engine::Json& j, std::set<std::string>& out) {
    // Iterating an object visits its values, so member names are not collected, only string values
    // at any depth.
    if (j.is_string()) out.insert(j.get<std::string>());
    if (j.is_object() || j.is_array())
        for (const auto& v : j) CollectTexts(v, out);
}

// The folder prefix keeps a scene and a template of the same name apart in blocked_ and in the
// texts gathered by ParseAll.
std::string SceneKey(const std::string& name) { return "scenes/" + name; }
std::string TemplateKey(const std::string& name) { return "templates/" + name; }
} // namespace

Checker::Checker(std::filesystem::path assetsDir) : assets_(std::move(assetsDir)) {}

std::string Checker::SceneFile(const std::string& name) const {
    return (assets_ / "scenes" / (name + ".json")).string();
}

// Fills blocked_ in three steps: files that do not parse, then files that name a broken template,
// then everything if the start scene is among them. It must run before any Blocked query, since
// the loading passes trust its result.
void Checker::ParseAll(const std::vector<std::string>& scenes, const std::vector<std::string>& templates) {
    std::map<std::string, std::set<std::string>> texts;  // by file key
    std::set<std::string> brokenTemplates;
    auto parse = [&](const std::filesystem::path& file, const std::string& key) {
        std::string error;
        const auto json = engine::ReadJsonFile(file, &error);
        if (!json) {
            faults_.push_back(error);
            blocked_.insert(key);
            return false;
        }
        // Only a parsed file gets an entry here; a broken one is in blocked_ already and has no
        // texts to search.
        CollectTexts(*json, texts[key]);
        return true;
    };
    for (const auto& s : scenes) parse(SceneFile(s), SceneKey(s));
    for (const auto& t : templates)
        if (!parse(assets_ / "templates" / (t + ".json"), TemplateKey(t))) brokenTemplates.insert(t);
    // What relies on a broken template, directly or through others, waits for it.
    for (bool grew = true; grew;) {
        // Repeats until a pass blocks nothing new, because one pass can miss a chain. Say template
        // A is broken, template B names A and scene S names B: "scenes/S" sorts before
        // "templates/B", so the first pass sees S while only A is broken and then blocks B, the
        // second blocks S, and the third changes nothing and ends the loop.
        grew = false;
        for (const auto& [key, strings] : texts) {
            if (blocked_.count(key)) continue;
            for (const auto& b : brokenTemplates)
                if (strings.count(b)) {
                    blocked_.insert(key);
                    // A blocked template counts as broken for whatever names it. 10 is the length
                    // of "templates/", which leaves the bare name that data uses; scenes are not
                    // added, as only templates spread the block.
                    if (key.rfind("templates/", 0) == 0) brokenTemplates.insert(key.substr(10));
                    grew = true;
                    break;
                }
        }
    }
    // Every other check runs with the start scene loaded.
    if (blocked_.count(SceneKey(kStartScene))) {
        for (const auto& s : scenes) blocked_.insert(SceneKey(s));
        for (const auto& t : templates) blocked_.insert(TemplateKey(t));
    }
}

bool Checker::Blocked(const std::string& key) const { return blocked_.count(key) > 0; }

void Checker::TakeLoadErrors(const std::vector<engine::LoadError>& errors) {
    for (const auto& e : errors) {
        // Errors are faults. Of the warnings, those whose message begins with "left out" become
        // notes and the others are dropped.
        if (!e.warning)
            faults_.push_back(e.ToString());
        else if (e.message.rfind("left out", 0) == 0)
            notes_.push_back(e.ToString());
    }
}

void Checker::TakeKeyUses(const engine::World& world, const std::string& file) {
    for (const engine::SceneObject* o : world.AllObjects())
        for (const auto& c : o->components()) {
            if (!c->IsAlive()) continue;
            // Going through the writer gives each field under its name in data, so keys can be
            // found without knowing any component class. A use is recorded for a string value
            // whose field name LanguageCheck takes for a key field, along with the place to
            // report.
            const engine::OrderedJson fields = engine::SceneWriter::WriteFields(*c);
            for (const auto& [name, value] : fields.items())
                if (value.is_string() && toolkit::LanguageCheck::IsKeyField(name))
                    keyUses_.push_back({value.get<std::string>(),
                                        file + ": " + engine::SceneWriter::PathOf(o) + " (" +
                                            std::string(engine::ComponentRegistry::Get().NameOf(*c)) + "." + name + ")"});
        }
}

// Loads one scene as the game would have it: the start scene goes in first, unless it is the one
// being checked, and the scene itself is loaded over it.
void Checker::CheckScene(const std::string& name) {
    auto world = FreshWorld(assets_);
    std::vector<std::string> services;
    if (name != kStartScene) {
        world->LoadSceneNow(kStartScene);
        engine::Log::Clear();  // the start scene is checked on its own
        // Has to be taken between the two loads: Lost later compares this list with what is still
        // there once the level has loaded.
        services = ServiceCheck::StartPresent(*world);
    }
    std::vector<engine::LoadError> errors;
    world->LoadSceneNow(name, &errors, true);
    TakeLoadErrors(errors);
    TakeLoggedErrors(faults_);
    // Services the game needs, where the game looks for them.
    std::vector<std::string> missing;
    if (name == kStartScene) {
        missing = ServiceCheck::StartScene(*world, SceneFile(name));
        CheckCycle(*world);
        // The languages the game reads are the start scene's.
        for (const engine::SceneObject* o : world->AllObjects())
            if (const auto* loc = o->GetComponent<toolkit::LocalizationManager>(); loc && languages_.empty()) {
                // Kept in the checker because CheckLanguages runs after this world has been shut
                // down. The first manager with a non-empty language list wins.
                languages_ = loc->languages;
                languageFiles_ = loc->languageFiles;
            }
    }
    // A name cannot be both the start scene's and start with the level prefix, so this assignment
    // never overwrites the start scene's findings.
    if (name.starts_with(kLevelPrefix)) {
        missing = ServiceCheck::Level(*world, SceneFile(name));
        for (auto& f : ServiceCheck::Lost(*world, services, SceneFile(kStartScene))) missing.push_back(std::move(f));
    }
    faults_.insert(faults_.end(), missing.begin(), missing.end());
    // Reads live objects, so it has to come before Shutdown.
    TakeKeyUses(*world, SceneFile(name));
    world->Shutdown();
}

// Compares the first LevelManager on an active object with the scene names in scenes_, in both
// directions: numbers without a scene, then scenes beyond the last number.
void Checker::CheckCycle(const engine::World& world) {
    const game::LevelManager* levels = nullptr;
    for (const engine::SceneObject* o : world.AllObjects())
        if (!levels && o->activeInHierarchy()) levels = o->GetComponent<game::LevelManager>();
    if (!levels || levels->cycle.start < 1 || levels->cycle.end < levels->cycle.start) return;  // told already
    const std::string start = SceneFile(kStartScene);
    const int end = levels->cycle.end;
    auto has = [&](const std::string& s) { return std::find(scenes_.begin(), scenes_.end(), s) != scenes_.end(); };
    // Counts from 1 and not from cycle.start: with start 3 and end 5, Level_1 and Level_2 must
    // exist as well.
    for (int n = 1; n <= end; ++n)
        if (!has(kLevelPrefix + std::to_string(n)))
            faults_.push_back(start + ": LevelManager.cycle plays scenes 1 to " + std::to_string(end) + ", but there is no " +
                              kLevelPrefix + std::to_string(n));
    for (const auto& s : scenes_) {
        if (!s.starts_with(kLevelPrefix)) continue;
        const std::string number = s.substr(std::string(kLevelPrefix).size());
        // Only suffixes made of digits are level numbers, so Level_Test is passed over. At most
        // nine digits, 999999999, fit a 32-bit int, which keeps stoi from throwing.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9) continue;
        if (const int n = std::stoi(number); n > end)
            faults_.push_back(SceneFile(s) + ": never played: the start scene's LevelManager.cycle ends at " +
                              std::to_string(end) +
                              " (to play it, make the cycle end at " + std::to_string(n) + " and have every scene up to it)");
    }
}

void Checker::CheckTemplate(const std::string& name) {
    auto world = FreshWorld(assets_);
    world->LoadSceneNow(kStartScene);
    // The start scene's own errors are reported by CheckScene; here they would be blamed on each
    // template.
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
    TakeLoadErrors(loader.errors());
    TakeLoggedErrors(faults_);
    world->Shutdown();
}

// Pairs languages with files by index and stops at the shorter list. The entries point into
// languages_, which must not change while they are in use.
void Checker::CheckLanguages() {
    std::vector<toolkit::LanguageCheck::File> files;
    for (size_t i = 0; i < languages_.size() && i < languageFiles_.size(); ++i)
        files.push_back({(assets_ / "languages" / languageFiles_[i]).string(), &languages_[i]});
    for (auto& f : toolkit::LanguageCheck::MissingKeys(files, keyUses_)) faults_.push_back(std::move(f));
}

int Checker::Run() {
    const auto scenes = Stems(assets_ / "scenes");
    const auto templates = Stems(assets_ / "templates");
    if (std::find(scenes.begin(), scenes.end(), kStartScene) == scenes.end())
        faults_.push_back((assets_ / "scenes").string() + ": no \"StartScene\"");
    // CheckCycle looks levels up in this member, so it is set before the first scene is checked.
    scenes_ = scenes;
    ParseAll(scenes, templates);
    for (const auto& s : scenes)
        if (!Blocked(SceneKey(s))) CheckScene(s);
    for (const auto& t : templates)
        if (!Blocked(TemplateKey(t))) CheckTemplate(t);
    CheckLanguages();
    for (auto& f : TemplateCycles(assets_)) faults_.push_back(std::move(f));
    // The same fault can surface from several loads (a template used by many scenes).
    auto unique = [](std::vector<std::string>& lines) {
        // Keeps the first of equal lines and leaves the order alone, which sorting would not: a,
        // b, a becomes a, b.
        std::vector<std::string> kept;
        for (auto& f : lines)
            if (std::find(kept.begin(), kept.end(), f) == kept.end()) kept.push_back(std::move(f));
        lines = std::move(kept);
    };
    // Comes before the printing and the return, so the lines, the summary and the returned count
    // agree. Notes are printed but not counted.
    unique(faults_);
    unique(notes_);
    for (const auto& f : faults_) std::printf("%s\n", f.c_str());
    for (const auto& n : notes_) std::printf("note: %s\n", n.c_str());
    std::printf("checked %zu scenes and %zu templates: %zu fault%s\n", scenes.size(), templates.size(),
                faults_.size(), faults_.size() == 1 ? "" : "s");
    if (!blocked_.empty()) {
        std::string files;
        for (const auto& key : blocked_) files += (files.empty() ? "" : ", ") + key;
        std::printf("not checked past a syntax error (theirs or of a file they rely on): %s\n", files.c_str());
    }
    return static_cast<int>(faults_.size());
}

} // namespace app
