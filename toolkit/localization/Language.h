#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/localization/TextKeyValue.h"

namespace toolkit {

// The texts of one language file, in file order.
struct Language {
    std::string languageString;  // the file's LANG attribute; never used for lookup
    int32_t languageID = 0;      // the file's ID attribute
    std::vector<TextKeyValue> textKeyValueList;
};

} // namespace toolkit
