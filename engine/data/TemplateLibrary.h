#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// An object template as read from assets/templates/<name>.json: one object tree.
struct Template {
    std::string name;
    std::filesystem::path file;
    nlohmann::json root;
};

// Parses templates on first use and keeps them; a broken file is reported once and
// then reads as missing.
class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path folder);
    const Template* Find(const std::string& name);
    std::vector<std::string> Names() const;  // every template file in the folder
    // Whether the folder holds a file for `name`, whether or not it reads.
    bool HasFile(const std::string& name) const;
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::map<std::string, std::unique_ptr<Template>> cache_;  // null entry: missing or broken
};

} // namespace engine
