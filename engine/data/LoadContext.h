#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

// A fault found while loading data: where it is and what is wrong.
struct LoadError {
    std::string file;
    std::string objectPath;  // "Level/Island_1/Archer"
    std::string field;       // "ArcherShoot.shootDelay", or empty
    std::string message;
    bool warning = false;
    // Where in the file, when the fault has a place there (a syntax error); 0 otherwise.
    size_t line = 0;
    size_t column = 0;
    // "file:line:column: message" for a syntax error, else "file: path (field): message".
    std::string ToString() const;
    bool IsSyntaxError() const { return line > 0; }
};

// Shared by every reader of one load: faults found so far, and references that are
// bound once all objects of the load exist.
struct LoadContext {
    std::string file;
    std::vector<LoadError> errors;
    // Resolves a path relative to the object the reference belongs to.
    struct PendingRef {
        SceneObject* base;      // template root, or null for scene root objects
        std::string path;
        std::string where;      // object path
        std::string field;
        std::function<bool(SceneObject*)> bind;  // false when the target has no such component
        SceneObject* owner;     // the object whose field it is
        std::string file;
    };
    std::vector<PendingRef> refs;
    std::vector<SceneObject*> roots;  // top objects of this load, for scene-relative paths
    // Every template a field of this load names, with where: what the checker follows to
    // find a template that spawns itself.
    struct TemplateUse {
        std::string name;
        std::string file;  // the file whose data names it (a template's own, when included)
        std::string where;
        std::string field;
    };
    std::vector<TemplateUse> templateUses;

    void Error(const std::string& objectPath, const std::string& field, const std::string& message);
    void Warning(const std::string& objectPath, const std::string& field, const std::string& message);
};

} // namespace engine
