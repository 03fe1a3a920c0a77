#pragma once
// The JSON library, for the data layer's own .cpp files and the tools and tests that
// handle data files whole. Headers that components include must not include this.
#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;
// Keeps keys in the order they were read: what the writers hand a designer keeps the
// order the designer chose.
using OrderedJson = nlohmann::ordered_json;

} // namespace engine
