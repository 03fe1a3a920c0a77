#pragma once
#include <filesystem>
#include <string>

namespace app {

// The reference of every component data can name, written from the component registry
// (docs/components.md is its output, kept in step by a test): each class with its base,
// its fields (type, default, range, meaning) and its operations, and the value records
// the fields use. The meanings are ComponentNotes'; everything else comes from the
// classes' own Fields and Operations.
class ComponentsReference {
public:
    static std::string Text();
    // Writes Text() to `file` atomically; false (and `error`) when it cannot.
    static bool Write(const std::filesystem::path& file, std::string* error);
};

} // namespace app
