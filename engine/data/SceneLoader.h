#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/data/FieldReader.h"
#include "engine/data/Json.h"
#include "engine/data/LoadContext.h"

namespace engine {

class ObjectWorld;
class Component;
struct ComponentType;
struct Template;

// Builds scene objects from scene and template data (the format is described in
// docs/scene-format.md). One loader run is one batch: every object is made, then
// references are bound, faulty objects are left out, and the rest are awakened in
// the order of the data.
class SceneLoader {
public:
    explicit SceneLoader(ObjectWorld& world);

    // Objects of the file become root objects of the active scene.
    bool LoadSceneFile(const std::filesystem::path& file, std::vector<SceneObject*>* roots);
    bool LoadSceneJson(const Json& scene, const std::string& fileName, std::vector<SceneObject*>* roots);
    // A new copy of a template, named "<name>(Clone)", under `parent` (or a root).
    SceneObject* Instantiate(const Template& t, SceneObject* parent, const Vector3* position = nullptr,
                             const Quaternion* rotation = nullptr);

    const std::vector<LoadError>& errors() const { return ctx_.errors; }
    // Whether the scene file could be read as a scene at all (its objects may still
    // have faults).
    bool FileRead() const { return fileRead_; }
    // The templates the loaded fields name (for the checker).
    const std::vector<LoadContext::TemplateUse>& templateUses() const { return ctx_.templateUses; }
    bool HasErrors() const;
    // Writes every fault to the engine log.
    void ReportErrors() const;
    // Check mode: also ask every built component for its configuration faults.
    void SetCollectConfigurationFaults(bool on) { checkConfig_ = on; }

private:
    struct Built {
        SceneObject* object = nullptr;
        bool faulty = false;
    };
    SceneObject* BuildObject(const Json& j, SceneObject* parent, const std::string& parentPath, SceneObject* base,
                             int depth, bool templateRoot = false);
    void ApplyObjectKeys(const Json& j, SceneObject* obj, const std::string& path, bool isInstanceOverride);
    // Every key of an object entry that the format does not have is a fault of the object.
    void CheckKeys(const Json& j, SceneObject* obj, const std::string& path, bool instance);
    void AddComponents(const Json& list, SceneObject* obj, const std::string& path, SceneObject* base);
    // `ct` is the registered class of `c`.
    bool ReadComponent(const Json& j, Component* c, const ComponentType* ct, SceneObject* obj,
                       const std::string& path, SceneObject* base, bool reportUnused);
    void ApplyOverrides(const Json& set, SceneObject* instance, const std::string& path, SceneObject* base);
    // Why a "set" entry found nothing to set, with the nearest name that is there.
    static std::string WhyNotSet(const SceneObject* instance, const SceneObject* target, const std::string& childPath,
                                 const std::string& type, const ComponentType* ct, const Json& fields);
    SceneObject* Resolve(const LoadContext::PendingRef& ref) const;
    // Objects an entry would make, template instances expanded (stops counting past the
    // limit of one load); TemplateSize memoizes a template's count.
    size_t CountObjects(const Json& j, int depth);
    size_t TemplateSize(const Template* t, int depth);
    // Takes `objects` from this load's allowance; false (reported once) when it is spent.
    bool Budget(const std::string& path, size_t objects);
    void Finish();
    void MarkFaulty(SceneObject* obj);

    ObjectWorld& world_;
    LoadContext ctx_;
    bool fileRead_ = false;
    std::vector<Ref<Component>> made_;      // handles: leaving out a faulty object frees its parts
    std::vector<Ref<SceneObject>> faulty_;
    bool checkConfig_ = false;
    std::vector<const Template*> expanding_;  // templates being built, outermost first
    std::vector<const Template*> counting_;
    std::map<const Template*, size_t> sizes_;
    size_t built_ = 0;
    bool overBudget_ = false;
};

} // namespace engine
