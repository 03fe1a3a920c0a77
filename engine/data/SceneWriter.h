#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Json.h"

namespace engine {

class Component;
class SceneObject;

// Writes whole trees of scene objects in the scene data format (docs/scene-format.md):
// every object with its placement and every component with all the fields of its class
// chain, references as scene paths. Loaded objects do not remember the templates they
// came from, so a template instance comes out written in full.
// To carry a tool's changes into a designer's own file instead, see SceneEditSession.
class SceneWriter {
public:
    static OrderedJson WriteObject(const SceneObject& obj);
    static OrderedJson WriteScene(const std::vector<SceneObject*>& roots);
    // All fields of the component's class and its bases, in one object.
    static OrderedJson WriteFields(Component& c);
    // A placement vector as written: to a hundred-thousandth, whole numbers as such.
    static OrderedJson WriteVector(const Vector3& v);
    // "Level/Ground": the names from the root down.
    static std::string PathOf(const SceneObject* obj);
    // The keys a component entry holds for itself ("type", "enabled"), never a field's.
    static bool IsEntryKey(std::string_view key);
};

} // namespace engine
