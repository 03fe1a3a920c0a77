#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace engine {

// Parses a JSON file; on failure `error` reads "file:line:column: what" (a syntax error,
// a number too large for a double, or nesting deeper than kMaxJsonDepth), or names the
// file that cannot be opened; `syntax`, if given, gets the place and what alone (its line
// stays 0 when the file could not be read).
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string* error,
                                           JsonSyntaxError* syntax = nullptr);
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& fileName,
                                            std::string* error, JsonSyntaxError* syntax = nullptr);
// Writes a file so that a cut-off write leaves the old file intact (temporary file,
// flush, rename). A symbolic link is written through (the link stays, its target gets
// the new contents) and the file keeps its permission bits; a new file is made 0644.
// False, with `error` naming the file and the step, when the data could not be written
// and flushed to disk: then the old file is untouched.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& contents, std::string* error);

} // namespace engine
