/*
 * Compares the keys of the languages with those the data names and with each other, and returns
 * the gaps as messages. MissingKeys pools the keys by language ID, then tests each pool against
 * the uses and after that against the other pools. IsKeyField stands apart and judges a field by
 * its spelling alone.
 */
#include "toolkit/localization/LanguageCheck.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace toolkit {

bool LanguageCheck::IsKeyField(std::string_view field) {
    if (field == "key") return true;
    if (field.size() > 3 && field.substr(0, 3) == "key" && std::isupper(static_cast<unsigned char>(field[3])))
        return true;
    return field.size() > 3 && field.substr(field.size() - 3) == "Key";
}

std::vector<std::string> LanguageCheck::MissingKeys(const std::vector<File>& files, const std::vector<Use>& uses) {
    struct Texts {
        const File* first = nullptr;
        std::set<std::string> keys;
    };
    std::map<int32_t, Texts> byId;  // in ID order, so faults come out the same every run
    for (const File& f : files) {
        if (!f.language) continue;
        // A pool is created only here, together with its first file, so the reports below can use
        // first without a null test.
        Texts& t = byId[f.language->languageID];
        if (!t.first) t.first = &f;
        for (const TextKeyValue& kv : f.language->textKeyValueList) t.keys.insert(kv.key);
    }
    std::vector<std::string> faults;
    for (const auto& [id, texts] : byId) {
        // Shared by both passes, so a key already reported for a use is not reported again because
        // another language has it.
        std::set<std::string> told;
        for (const Use& u : uses) {
            if (u.key.empty() || texts.keys.count(u.key) || !told.insert(u.key).second) continue;
            faults.push_back(texts.first->name + ": no text for the key \"" + u.key + "\", which " + u.where +
                             " names");
        }
        for (const auto& [otherId, other] : byId) {
            if (otherId == id) continue;
            for (const std::string& key : other.keys)
                if (!texts.keys.count(key) && told.insert(key).second)
                    faults.push_back(texts.first->name + ": no text for the key \"" + key + "\", which " +
                                     other.first->name + " has");
        }
    }
    return faults;
}

} // namespace toolkit
