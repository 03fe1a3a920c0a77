#include "engine/data/NearestName.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits from a to b, transpositions of neighbours counting as one.
size_t EditDistance(std::string_view a, std::string_view b) {
    const size_t n = a.size(), m = b.size();
    std::vector<size_t> prev2(m + 1), prev(m + 1), row(m + 1);
    for (size_t j = 0; j <= m; ++j) prev[j] = j;
    for (size_t i = 1; i <= n; ++i) {
        row[0] = i;
        for (size_t j = 1; j <= m; ++j) {
            const size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            row[j] = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + cost});
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                row[j] = std::min(row[j], prev2[j - 2] + 1);
        }
        prev2.swap(prev);
        prev.swap(row);
    }
    return prev[m];
}

} // namespace

std::optional<std::string> NearestName(std::string_view name, const std::vector<std::string>& candidates) {
    // Short names allow fewer slips: "tag" is not a typo of "layer".
    const size_t allowed = name.size() <= 4 ? 1 : name.size() <= 8 ? 2 : 3;
    const std::string* best = nullptr;
    size_t bestDistance = allowed + 1;
    for (const std::string& c : candidates) {
        if (c == name) continue;
        // Names far apart in length are never within the allowance; skip the table.
        const size_t gap = c.size() > name.size() ? c.size() - name.size() : name.size() - c.size();
        if (gap > allowed) continue;
        const size_t d = EditDistance(name, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = &c;
        }
    }
    if (!best) return std::nullopt;
    return *best;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates) {
    const auto near = NearestName(name, candidates);
    return near ? "; did you mean \"" + *near + "\"?" : std::string();
}

} // namespace engine
