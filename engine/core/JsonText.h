#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Lists and objects nested deeper than this are refused: every reader of our data walks
// it recursively, and the stack is the limit of that.
constexpr int kMaxJsonDepth = 256;

// A place in a text, both counted from 1 (the column in bytes).
struct TextPlace {
    size_t line = 0;
    size_t column = 0;
    std::string ToString() const { return std::to_string(line) + ":" + std::to_string(column); }
};
// The place of the byte at `offset` (0-based) of `text`.
TextPlace PlaceInText(const std::string& text, size_t offset);

// Why a JSON text does not parse, and where.
struct JsonSyntaxError {
    TextPlace place;
    std::string message;  // "syntax error while parsing ...", with a hint for the usual slips
};

// Parses JSON text as the library does, but refuses nesting deeper than kMaxJsonDepth and
// tells a number too large for a double apart from a syntax error. On failure returns
// nothing and fills `error` (if given). Throws nothing.
std::optional<nlohmann::json> ParseJson(const std::string& text, JsonSyntaxError* error);

} // namespace engine
