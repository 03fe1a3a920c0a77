#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldLocal.h"
#include "toolkit/core/MonoValues.h"
#include "toolkit/localization/Language.h"

namespace toolkit {

// Interface texts by key, for the current language number. Reads every language file of
// `languageFiles` (names of files in assets/languages/) once, when created, and keeps
// itself across scene loads.
//
// A language file: root element "Language" with the attributes "ID" (an integer) and
// "LANG"; each child element is one text, its attribute "key" the lookup key and all
// the text inside it the text. Reading stops at the first bad file, with the fault in
// the log; the languages read before it stay.
class LocalizationManager : public MonoValues {
public:
    static inline engine::WorldPointer<LocalizationManager> Instance;  // the active world's

    // Creation
    void Awake() override;
    void OnDestroy() override;

    // The text of `key` in the current language, in upper case; "Undefined" when the
    // current language has no such key (keys are case-sensitive).
    std::string GetText(std::string_view key) const;

    // Reading files. Each returns false, after logging what is wrong, for a bad file.
    bool LoadLanguageFile(const std::string& fileName);
    static bool ParseLanguage(const std::string& text, const std::string& fileName, Language& out);

    template <class V>
    void Fields(V& v) {
        v("currentLanguageID", currentLanguageID);
        v("languageFiles", languageFiles);
    }

    int32_t currentLanguageID = 0;
    std::vector<std::string> languageFiles;
    std::vector<Language> languages;

private:
    static bool IsPlainFileName(const std::string& name);
    static std::string ToUpper(std::string_view text);
};

} // namespace toolkit
