#include "toolkit/ext/StringExt.h"

#include <algorithm>
#include <array>

namespace toolkit {

namespace {
struct Magnitude {
    size_t above;  // the text is longer than this
    size_t cut;    // digits behind the suffix
    const char* suffix;
};

constexpr std::array<Magnitude, 14> kMagnitudes{{
    {42, 42, "Tr"}, {39, 39, "Du"}, {36, 36, "Un"}, {33, 33, "De"}, {30, 30, "No"},
    {27, 27, "Oc"}, {24, 24, "Sp"}, {21, 21, "Sx"}, {18, 18, "Qi"}, {15, 15, "Q"},
    {12, 12, "T"},  {9, 9, "B"},    {6, 6, "M"},    {3, 3, "K"},
}};
} // namespace

std::string StringExt::ShortForm(int32_t number, int decimals) { return ShortForm(std::to_string(number), decimals); }

std::string StringExt::ShortForm(int64_t number, int decimals) { return ShortForm(std::to_string(number), decimals); }

std::string StringExt::ShortForm(const std::string& digits, int decimals) {
    // The sign stays in front of the shortened magnitude: -1234 -> "-1.23K", -123 -> "-123".
    if (!digits.empty() && digits.front() == '-') return "-" + ShortForm(digits.substr(1), decimals);
    const size_t length = digits.size();
    if (length < 4 || decimals < 0) return digits;
    // Seven characters or more are millions, so "above 6" stands for "at least 7".
    const auto it = std::find_if(kMagnitudes.begin(), kMagnitudes.end(),
                                 [&](const Magnitude& m) { return length > m.above; });
    const size_t whole = length - it->cut;
    std::string fraction = digits.substr(whole, std::min(it->cut, static_cast<size_t>(decimals)));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string out = digits.substr(0, whole);
    if (!fraction.empty()) out += "." + fraction;
    return out + it->suffix;
}

} // namespace toolkit
