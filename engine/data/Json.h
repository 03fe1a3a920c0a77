#pragma once
// The JSON library, for the data layer's own .cpp files and the tools and tests that
// handle data files whole. Headers that components include must not include this.
#include <nlohmann/json.hpp>

#include <string_view>

namespace engine {

using Json = nlohmann::json;
// Keeps keys in the order they were read: what the writers hand a designer keeps the
// order the designer chose.
using OrderedJson = nlohmann::ordered_json;

// A member of an object, or null: a look-up in the object's own map by a view of the key,
// without the library's iterator around it.
inline const Json* FindMember(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    const auto& members = j.get_ref<const Json::object_t&>();
    const auto it = members.find(key);
    return it == members.end() ? nullptr : &it->second;
}

} // namespace engine
