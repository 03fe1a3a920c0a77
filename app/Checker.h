#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Loads every scene and every template of an assets folder, each in a fresh world,
// and gathers every fault: data faults from the loader, and in scenes also what each
// component says is wrong with its data (templates are judged where scenes place
// them). Levels and templates are checked with the start scene's services present,
// as the game runs them.
class Checker {
public:
    explicit Checker(std::filesystem::path assetsDir);
    // Prints each fault on its own line and a summary; returns the number of faults.
    int Run();
    const std::vector<std::string>& faults() const { return faults_; }

private:
    void CheckScene(const std::string& name);
    void CheckTemplate(const std::string& name);
    std::filesystem::path assets_;
    std::vector<std::string> faults_;
};

} // namespace app
