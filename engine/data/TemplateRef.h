#pragma once
#include <string>

namespace engine {

class SceneObject;
struct Template;

// A reference, in data, to an object template by name (assets/templates/<name>.json).
struct TemplateRef {
    std::string name;

    bool IsSet() const { return !name.empty(); }
    // The parsed template, loading it on first use; null when it does not exist or is
    // broken (the fault is logged once).
    const Template* Get() const;
    bool Exists() const { return Get() != nullptr; }
};

} // namespace engine
