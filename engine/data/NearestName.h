#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The known name a mistyped one most likely meant: the nearest by single-letter edits
// (a letter left out, added, changed, or two swapped; case aside), when it is near
// enough for the typo to be a slip of the hand. Ties go to the first candidate.
std::optional<std::string> NearestName(std::string_view name, const std::vector<std::string>& candidates);

// "; did you mean \"waveNumber\"?" for a fault message, or empty when nothing is near.
std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates);

} // namespace engine
