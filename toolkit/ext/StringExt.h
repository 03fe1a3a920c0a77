#pragma once
#include <cstdint>
#include <string>

namespace toolkit {

struct StringExt {
    // Shortens a long number with a magnitude suffix: 1234 -> "1.23K", 1000000 -> "1M".
    // Up to `decimals` digits follow the point, trailing zeros dropped. Texts under four
    // characters, and any text when decimals is negative, come back unchanged. A leading
    // minus sign is kept in front of the shortened magnitude.
    static std::string ShortForm(int32_t number, int decimals = 2);
    static std::string ShortForm(int64_t number, int decimals = 2);
    static std::string ShortForm(const std::string& digits, int decimals = 2);
};

} // namespace toolkit
