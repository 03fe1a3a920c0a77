#pragma once
#include <string>

namespace toolkit {

// One entry of a language file.
struct TextKeyValue {
    std::string key;
    std::string value;
};

} // namespace toolkit
