/*
 * Holds the table of component classes, filled by the static registration objects and then
 * searched by name or by C++ type. A class knows its base only as a type index, looked up here
 * when needed, so a derived class may register before its base. Chains, operations and IsA all
 * come from following those links upwards until a base has no entry.
 */
#include "engine/data/ComponentRegistry.h"

#include <algorithm>

// Every component includes ComponentRegistry.h; the JSON library stays behind
// DataNode and DataOut, in the data layer's .cpp files, so it is not compiled into
// each of them.
#if defined(INCLUDE_NLOHMANN_JSON_HPP_) || defined(INCLUDE_NLOHMANN_JSON_FWD_HPP_)
#error "ComponentRegistry.h must not include the JSON library"
#endif

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
    // Built on the first call, so registrations running during static initialisation find it ready
    // whichever .cpp file starts first.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(ComponentType type) {
    // The key and the name are copied out first because the move below empties `type`.
    const std::type_index key = type.type;
    std::string name = type.name;
    ComponentType& entry = byName_[name];
    entry = std::move(type);
    // The map keeps its elements in place when it grows, so this pointer into byName_ stays good
    // as more classes are added.
    byType_[key] = &entry;
    // A class added may be the base another's chain missed.
    for (auto& [n, t] : byName_) {
        t.chainKnown_ = false;
        t.chain_.clear();
    }
}

// Null for an unregistered name.
const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::string_view ComponentRegistry::NameOf(const Component& c) const {
    const ComponentType* t = Of(c);
    return t ? std::string_view(t->name) : std::string_view("Component");
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> out;
    for (const auto& [n, t] : byName_) out.push_back(&t);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    const ComponentType* t = Find(name);
    // Null for an abstract class as well as for an unknown name.
    if (!t || !t->create) return nullptr;
    auto c = t->create();
    return c;
}

const ComponentType* ComponentType::Base() const { return ComponentRegistry::Get().Find(base); }

const std::vector<const ComponentType*>& ComponentType::Chain() const {
    // The reference returned is to the cache itself, which the next Add empties: ask again after a
    // registration instead of keeping it.
    if (!chainKnown_) {
        chain_.clear();
        for (const ComponentType* t = this; t; t = t->Base()) chain_.push_back(t);
        // The walk goes upwards: for C derived from B derived from A it collects C, B, A, and the
        // reversal gives A, B, C.
        std::reverse(chain_.begin(), chain_.end());
        chainKnown_ = true;
    }
    return chain_;
}

const Operation* ComponentType::FindOperation(std::string_view name) const {
    for (const ComponentType* t = this; t; t = t->Base()) {
        auto it = t->operations.find(std::string(name));
        if (it != t->operations.end()) return &it->second;
    }
    return nullptr;
}

bool ComponentType::IsDesignerOperation(std::string_view name) const {
    for (const ComponentType* t = this; t; t = t->Base()) {
        const std::string key(name);
        // The nearest class that has the name decides alone. If a base adds it for designers and a
        // derived class adds it again as a plain operation, the answer for the derived class is
        // false.
        if (t->operations.count(key)) return t->designerOperations.count(key) > 0;
    }
    return false;
}

std::vector<std::string> ComponentType::OperationNames(bool designerOnly) const {
    std::vector<std::string> names;
    // Comparing addresses drops a base's entry when a nearer class registers the same name, so a
    // designer operation hidden by a plain one is not listed.
    for (const ComponentType* t = this; t; t = t->Base())
        for (const auto& [name, op] : t->operations)
            // A derived class's own registration of a name is the one that counts.
            if (FindOperation(name) == &op && (!designerOnly || t->designerOperations.count(name)))
                names.push_back(name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool ComponentType::IsA(const ComponentType* other) const {
    // A class counts as its own kind, and a null `other` matches nothing.
    for (const ComponentType* t = this; t; t = t->Base())
        if (t == other) return true;
    return false;
}

} // namespace engine
