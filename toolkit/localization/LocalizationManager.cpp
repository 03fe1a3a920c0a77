/*
 * Loads language files and answers key look-ups with upper-case text. Awake takes the files in
 * list order; each goes through the name check, the read and ParseLanguage before it joins
 * languages, and a failure is logged through Fault. GetText searches the loaded entries under the
 * current language ID and passes the match through ToUpper, which decodes UTF-8, maps each
 * character and encodes it again.
 */
#include "toolkit/localization/LocalizationManager.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectWorld.h"

namespace toolkit {

SKY_COMPONENT(LocalizationManager, MonoValues);

namespace {
constexpr const char* kUndefined = "Undefined";

// Where in the file a fault is; nothing (line 0) when the parser gives no place.
engine::TextPlace PlaceAt(const std::string& text, ptrdiff_t offset) {
    // A negative offset means the parser has no position; cast to size_t it would become a huge
    // one.
    if (offset < 0) return {};
    return engine::PlaceInText(text, static_cast<size_t>(offset));
}

void Fault(const std::string& fileName, engine::TextPlace place, const std::string& what) {
    std::string s = "Language file \"" + fileName + "\"";
    if (place.line > 0) s += ", line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
    engine::Log::Error(s + ": " + what);
}

// Every piece of text below `node`, in document order. Walks the tree without recursion:
// a file may nest elements as deep as it likes.
void CollectText(const pugi::xml_node& node, std::string& out) {
    pugi::xml_node n = node.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
        // Only an element with children is entered. For an entry holding a, then an element with
        // c, then d, the result is "acd".
        if (n.type() == pugi::node_element && n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Next in document order: a sibling, or the sibling of the nearest ancestor below `node`.
        while (n != node && !n.next_sibling()) n = n.parent();
        // The climb has come back to the starting node, so everything below it is done. Going on
        // would read the text of its siblings, which are other entries.
        if (n == node) break;
        n = n.next_sibling();
    }
}

// from_chars accepts neither leading blanks nor a plus sign, so both are stripped first. It must
// also consume the whole rest: "12x" is refused, though out then already holds 12. A number
// outside int32_t is refused as well.
bool ParseInt(std::string_view s, int32_t& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Maps one code point to one code point, whatever the language. A letter outside the listed ranges
// comes back unchanged, such as 0xDF, whose usual capital form is two letters.
char32_t UpperCodePoint(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    // Latin-1
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    // Latin Extended-A: case pairs, upper first except in two runs
    if (c == 0x131) return U'I';
    if (c == 0x17F) return U'S';
    // In these runs the capital is the even code: 0x101 becomes 0x100. The dotless i, 0x131, lies
    // in the first run and has to be caught earlier, or it would turn into 0x130.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c - 1 : c;
    // Here the capital is the odd code: 0x13A becomes 0x139.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    // Greek
    if (c == 0x3C2) return 0x3A3;
    // The final sigma, 0x3C2, is inside this range but must be handled before it: subtracting 0x20
    // would give 0x3A2 instead of the capital 0x3A3.
    if (c >= 0x3B1 && c <= 0x3CB) return c - 0x20;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    // Cyrillic
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

// The first byte carries the length mark and the top bits, each following byte six more. 0x416
// becomes 0xD0 0x96.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace

void LocalizationManager::Awake() {
    Instance = this;
    engine::SceneObject::DontDestroyOnLoad(&gameObject());
    // The first file that fails ends the loading: languages read before it stay available, and the
    // files after it are not tried.
    for (const std::string& file : languageFiles)
        if (!LoadLanguageFile(file)) break;
}

void LocalizationManager::OnDestroy() {
    // Another manager may have woken since and taken over Instance; destroying this one must not
    // clear that.
    if (Instance == this) Instance = nullptr;
}

// Files sharing an ID are searched in load order and the first matching entry wins, so a later
// file can add keys but not replace them. An unknown key or language ID gives the fallback word as
// written, without upper-casing.
std::string LocalizationManager::GetText(std::string_view key) const {
    for (const Language& language : languages) {
        if (language.languageID != currentLanguageID) continue;
        for (const TextKeyValue& entry : language.textKeyValueList)
            if (entry.key == key) return ToUpper(entry.value);
    }
    return kUndefined;
}

bool LocalizationManager::LoadLanguageFile(const std::string& fileName) {
    // Only files inside the languages folder: data must not choose any other path.
    if (!IsPlainFileName(fileName)) {
        Fault(fileName, {}, "not a plain file name inside assets/languages/");
        return false;
    }
    std::ifstream in(world().AssetPath("languages/" + fileName), std::ios::binary);
    if (!in) {
        Fault(fileName, {}, "cannot be read");
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Parsed into a local, so a file that fails adds nothing to languages.
    Language language;
    if (!ParseLanguage(buffer.str(), fileName, language)) return false;
    languages.push_back(std::move(language));
    return true;
}

bool LocalizationManager::ParseLanguage(const std::string& text, const std::string& fileName, Language& out) {
    pugi::xml_document doc;
    // Keep whitespace-only text too: it belongs to "all the text inside" an entry.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        Fault(fileName, PlaceAt(text, parsed.offset), std::string("not well-formed XML (") + parsed.description() + ")");
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (!root || std::string_view(root.name()) != "Language") {
        Fault(fileName, root ? PlaceAt(text, root.offset_debug()) : engine::TextPlace{}, "the root element must be \"Language\"");
        return false;
    }
    const pugi::xml_attribute id = root.attribute("ID");
    const pugi::xml_attribute lang = root.attribute("LANG");
    if (!id || !lang) {
        Fault(fileName, PlaceAt(text, root.offset_debug()),
              std::string("\"Language\" lacks the attribute \"") + (!id ? "ID" : "LANG") + "\"");
        return false;
    }
    // Filled here and moved to out only at the end, so a fault in a late entry leaves out
    // untouched.
    Language language;
    if (!ParseInt(id.value(), language.languageID)) {
        Fault(fileName, PlaceAt(text, root.offset_debug()),
              std::string("the ID \"") + id.value() + "\" is not an integer");
        return false;
    }
    language.languageString = lang.value();
    for (pugi::xml_node entry : root.children()) {
        // Keeping whitespace text makes the line breaks between entries children of the root too;
        // they are skipped here.
        if (entry.type() != pugi::node_element) continue;
        const pugi::xml_attribute key = entry.attribute("key");
        if (!key) {
            Fault(fileName, PlaceAt(text, entry.offset_debug()),
                  std::string("the entry <") + entry.name() + "> has no attribute \"key\"");
            return false;
        }
        TextKeyValue kv;
        kv.key = key.value();
        CollectText(entry, kv.value);
        // A repeated key is kept, but GetText returns the earlier entry.
        language.textKeyValueList.push_back(std::move(kv));
    }
    out = std::move(language);
    return true;
}

bool LocalizationManager::IsPlainFileName(const std::string& name) {
    // Two dots are refused anywhere in the name, so "a..b.xml" fails too, while a single dot is
    // fine.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string LocalizationManager::ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The leading bits of the first byte tell the sequence length; 0 marks a byte that cannot
        // start a character, such as a stray continuation byte.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > text.size()) {
            out += text[i++];  // not UTF-8: keep the byte as it is
            continue;
        }
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool valid = true;
        for (int k = 1; k < len; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) valid = false;
            // Each continuation byte adds six bits. For 0xD0 0xB6 the first byte leaves 0x10 and
            // the second adds 0x36, giving 0x436, whose capital is 0x416.
            c = (c << 6) | (cont & 0x3F);
        }
        if (!valid) {
            // Only the first byte is copied, so decoding resumes at the very next one and a whole
            // character following a broken start is still recognised.
            out += text[i++];
            continue;
        }
        AppendUtf8(out, UpperCodePoint(c));
        i += len;
    }
    return out;
}

} // namespace toolkit
