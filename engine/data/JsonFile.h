#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Lists and objects nested deeper than this are refused: every reader of our data walks
// it recursively, and the stack is the limit of that.
constexpr int kMaxJsonDepth = 256;

// Parses a JSON file; on failure `error` names the file, the line and the column (a
// syntax error, a number too large for a double, or nesting deeper than kMaxJsonDepth).
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string* error);
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& fileName,
                                            std::string* error);
// Writes a file so that a cut-off write leaves the old file intact (temporary file,
// flush, rename). A symbolic link is written through (the link stays, its target gets
// the new contents) and the file keeps its permission bits; a new file is made 0644.
// False, with `error` naming the file and the step, when the data could not be written
// and flushed to disk: then the old file is untouched.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& contents, std::string* error);

} // namespace engine
