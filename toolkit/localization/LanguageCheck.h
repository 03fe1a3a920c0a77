#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/localization/Language.h"

namespace toolkit {

// What can go wrong between the language files and the data that names their texts, for
// the level checker: a text the data names that a language lacks (the player would read
// "Undefined", or the HUD's English stand-in), and a text one language has that another
// lacks. Languages are told apart by their ID; files sharing an ID make one language.
class LanguageCheck {
public:
    struct File {
        std::string name;  // as the fault names it
        const Language* language;
    };
    struct Use {
        std::string key;
        std::string where;  // the data that names it
    };

    // Whether a component's text field names a language text: by the convention of the
    // localized components, "key", "key…" (keyTop) or "…Key" (holdKey).
    static bool IsKeyField(std::string_view field);
    // One fault per key a language lacks, naming the language's first file.
    static std::vector<std::string> MissingKeys(const std::vector<File>& files, const std::vector<Use>& uses);
};

} // namespace toolkit
