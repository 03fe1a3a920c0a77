#include "engine/data/TemplateLibrary.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/ObjectWorld.h"
#include "engine/data/JsonFile.h"
#include "engine/data/TemplateRef.h"

namespace engine {

TemplateLibrary::TemplateLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

namespace {
// A name is a file stem inside the templates folder, never a path.
bool IsTemplateName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}
} // namespace

bool TemplateLibrary::HasFile(const std::string& name) const {
    // The non-throwing form: a name too long for the file system is simply not there.
    std::error_code missing;
    return IsTemplateName(name) && std::filesystem::exists(folder_ / (name + ".json"), missing);
}

const Template* TemplateLibrary::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second.get();
    std::unique_ptr<Template> t;
    if (HasFile(name)) {
        const auto file = folder_ / (name + ".json");
        {
            std::string error;
            auto json = ReadJsonFile(file, &error);
            if (!json) {
                Log::Error(error);
            } else if (!json->is_object()) {
                Log::Error(file.string() + ": a template must be one object");
            } else {
                t = std::make_unique<Template>();
                t->name = name;
                t->file = file;
                t->root = std::move(*json);
            }
        }
    }
    const Template* result = t.get();
    cache_[name] = std::move(t);
    return result;
}

std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder_, ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

const Template* TemplateRef::Get() const {
    // A name in data carries no world: the running one's library serves it.
    ObjectWorld* w = ObjectWorld::Current();
    return w ? w->templates().Find(name) : nullptr;
}

} // namespace engine
