#include "engine/core/JsonText.h"

namespace engine {

namespace {

// Builds the document like the library's own parser, but keeps where and why it stopped:
// a number too large for a double is an `out_of_range` fault rather than a syntax error,
// and a document nested deeper than kMaxJsonDepth is refused before anything reads it
// recursively (copies, dumps and the loaders all recurse).
class BoundedSax {
public:
    using Json = nlohmann::json;
    explicit BoundedSax(Json& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return Deeper() && dom_.start_object(n); }
    bool key(Json::string_t& k) { return dom_.key(k); }
    bool end_object() { return --depth_, dom_.end_object(); }
    bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
    bool end_array() { return --depth_, dom_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& ex) {
        position_ = position;
        message_ = ex.what();
        if (auto p = message_.find("syntax error"); p != std::string::npos)
            message_ = message_.substr(p);
        else if (auto q = message_.find("] "); q != std::string::npos)
            message_ = message_.substr(q + 2);  // "[json.exception.out_of_range.406] number overflow ..."
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t position() const { return position_; }
    const std::string& message() const { return message_; }

private:
    bool Deeper() {
        if (++depth_ <= kMaxJsonDepth) return true;
        tooDeep_ = true;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::size_t position_ = 0;
    std::string message_;
};

// Offset of the bracket that goes one level deeper than allowed.
size_t TooDeepOffset(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What a designer most likely did at the byte where parsing stopped, for the two slips
// JSON forgives nowhere: a comma after the last member, and a comment.
std::string Hint(const std::string& text, size_t at) {
    if (at >= text.size()) return {};
    const char c = text[at];
    if (c == '/') return " (JSON has no comments: write a \"comment\" key instead)";
    if (c == '}' || c == ']') {
        size_t i = at;
        while (i > 0 && IsSpace(text[i - 1])) --i;
        if (i > 0 && text[i - 1] == ',') return std::string(" (a comma before '") + c + "': nothing may follow the last one)";
    }
    return {};
}

} // namespace

TextPlace PlaceInText(const std::string& text, size_t offset) {
    TextPlace p{1, 1};
    const size_t upto = std::min(offset, text.size());
    for (size_t i = 0; i < upto; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

std::optional<nlohmann::json> ParseJson(const std::string& text, JsonSyntaxError* error) {
    nlohmann::json result;
    BoundedSax sax(result);
    if (nlohmann::json::sax_parse(text, &sax)) return result;
    if (error) {
        if (sax.tooDeep()) {
            const size_t at = TooDeepOffset(text);
            *error = {PlaceInText(text, at), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
        } else {
            // The library counts the bytes it has read, the offending one included.
            const size_t at = sax.position() > 0 ? sax.position() - 1 : 0;
            *error = {PlaceInText(text, at), sax.message() + Hint(text, at)};
        }
    }
    return std::nullopt;
}

} // namespace engine
