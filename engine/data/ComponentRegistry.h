#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/FieldLister.h"
#include "engine/data/FieldReader.h"
#include "engine/data/FieldWriter.h"

namespace engine {


using Operation = std::function<void(Component*)>;

// Everything the engine knows of a component class: its name, its base class, how
// to make one, its own data fields (not its bases'), and its by-name operations. An
// operation is the game's own (called by name while it runs: delayed calls, events bound
// in data) unless the class marks it a designer operation, which a designer runs on a
// level being laid out (skybeam-layout --run); only those may a tool run.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index base = typeid(void);
    std::unique_ptr<Component> (*create)() = nullptr;  // null for abstract classes
    void (*readFields)(Component*, FieldReader&) = nullptr;
    void (*writeFields)(Component*, FieldWriter&) = nullptr;
    void (*listFields)(Component*, FieldLister&) = nullptr;
    std::unordered_map<std::string, Operation> operations;
    std::unordered_set<std::string> designerOperations;  // names in `operations`
    uint8_t hooks = Component::kAllHooks;  // the per-frame hooks the class overrides

    const ComponentType* Base() const;
    // This class and its registered bases, most basic first.
    const std::vector<const ComponentType*>& Chain() const;
    // The operation of this class or of the nearest base that registers it.
    const Operation* FindOperation(std::string_view name) const;
    // Whether this class or the nearest base that registers `name` marks it for designers.
    bool IsDesignerOperation(std::string_view name) const;
    // The names of this class's operations and its bases', sorted; designers' only, or all.
    std::vector<std::string> OperationNames(bool designerOnly = false) const;
    bool IsA(const ComponentType* other) const;

private:
    friend class ComponentRegistry;
    // Worked out on first use; the registry forgets it whenever a class is added.
    mutable std::vector<const ComponentType*> chain_;
    mutable bool chainKnown_ = false;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();
    void Add(ComponentType type);
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    const ComponentType* Of(const Component& c) const { return Find(std::type_index(typeid(c))); }
    // Registered class name of a component ("GameManager"); "Component" when unknown.
    std::string_view NameOf(const Component& c) const;
    std::vector<const ComponentType*> All() const;
    std::unique_ptr<Component> Create(std::string_view name) const;

private:
    // Looked up by a view of the name, without making a string of it.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, ComponentType, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;  // into byName_
};

// Table a class fills in its static `Operations(OperationTable<T>&)`: the operations
// that delayed calls by name and data-bound events may call (Add), and those a designer
// runs on a level while laying it out (AddDesigner).
template <class T>
class OperationTable {
public:
    explicit OperationTable(ComponentType& type) : type_(type) {}
    void Add(const std::string& name, void (T::*method)()) {
        type_.operations[name] = [method](Component* c) { (static_cast<T*>(c)->*method)(); };
        type_.designerOperations.erase(name);
    }
    void AddDesigner(const std::string& name, void (T::*method)()) {
        Add(name, method);
        type_.designerOperations.insert(name);
    }

private:
    ComponentType& type_;
};

template <class T, class V>
concept HasOwnFields = requires { &T::template Fields<V>; } &&
                       std::is_same_v<decltype(&T::template Fields<V>), void (T::*)(V&)>;

template <class T>
concept HasOperations = requires(OperationTable<T>& t) { T::Operations(t); };

// A hook is inherited untouched when naming it through T still names Component's own.
// An override the registry cannot see (not public) counts as overridden.
template <class T>
constexpr uint8_t OverriddenHooks() {
    uint8_t hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
        hooks |= Component::kUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
        hooks |= Component::kLateUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
        hooks |= Component::kFixedUpdateHook;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>;
                  } ||
                  !requires {
                      requires std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>;
                  })
        hooks |= Component::kContactHooks;
    return hooks;
}

template <class T, class Base, bool Abstract>
struct ComponentRegistration {
    explicit ComponentRegistration(const char* name) {
        ComponentType t;
        t.name = name;
        t.type = typeid(T);
        t.base = typeid(Base);
        t.hooks = OverriddenHooks<T>();
        if constexpr (!Abstract) t.create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (HasOwnFields<T, FieldReader>)
            t.readFields = [](Component* c, FieldReader& r) { static_cast<T*>(c)->T::Fields(r); };
        if constexpr (HasOwnFields<T, FieldWriter>)
            t.writeFields = [](Component* c, FieldWriter& w) { static_cast<T*>(c)->T::Fields(w); };
        if constexpr (HasOwnFields<T, FieldLister>)
            t.listFields = [](Component* c, FieldLister& l) { static_cast<T*>(c)->T::Fields(l); };
        if constexpr (HasOperations<T>) {
            OperationTable<T> table(t);
            T::Operations(table);
        }
        ComponentRegistry::Get().Add(std::move(t));
    }
};

} // namespace engine

// Put in the class's .cpp, inside its namespace. Registers the class by its plain name.
#define SKY_COMPONENT(T, Base) \
    static const ::engine::ComponentRegistration<T, Base, false> sky_registration_##T{#T}
#define SKY_ABSTRACT_COMPONENT(T, Base) \
    static const ::engine::ComponentRegistration<T, Base, true> sky_registration_##T{#T}
