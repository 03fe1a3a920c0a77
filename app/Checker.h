#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/data/LoadContext.h"
#include "toolkit/localization/LanguageCheck.h"

namespace engine {
class World;
}

namespace app {

// Loads every scene and every template of an assets folder, each in a fresh world,
// and gathers every fault: data faults from the loader, and in scenes also what each
// component says is wrong with its data (templates are judged where scenes place
// them). Levels and templates are checked with the start scene's services present,
// as the game runs them. The language files the start scene loads must hold every text
// the data names, and each the same keys.
//
// A file that does not parse is reported with the line and column of its syntax error,
// and nothing that only follows from it is: the scenes and templates that rely on it (by
// naming it, or through the start scene) are not checked further until it parses.
class Checker {
public:
    explicit Checker(std::filesystem::path assetsDir);
    // Prints each fault on its own line and a summary; returns the number of faults.
    int Run();
    const std::vector<std::string>& faults() const { return faults_; }
    // Objects the game would leave out, each with the faults above it; not counted.
    const std::vector<std::string>& notes() const { return notes_; }

private:
    // The file of a scene, as faults name it.
    std::string SceneFile(const std::string& name) const;
    void ParseAll(const std::vector<std::string>& scenes, const std::vector<std::string>& templates);
    bool Blocked(const std::string& file) const;
    void CheckScene(const std::string& name);
    void CheckTemplate(const std::string& name);
    void CheckLanguages();
    // Every level scene the loop can reach, and no level scene it never reaches.
    void CheckCycle(const engine::World& world);
    void TakeLoadErrors(const std::vector<engine::LoadError>& errors);
    void TakeKeyUses(const engine::World& world, const std::string& file);
    std::filesystem::path assets_;
    std::vector<std::string> faults_;
    std::vector<std::string> notes_;
    std::set<std::string> blocked_;  // files not checked past a syntax error, theirs or another's
    std::vector<toolkit::LanguageCheck::Use> keyUses_;
    std::vector<toolkit::Language> languages_;
    std::vector<std::string> languageFiles_;
    std::vector<std::string> scenes_;
};

} // namespace app
