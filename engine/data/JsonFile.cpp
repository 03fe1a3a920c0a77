#include "engine/data/JsonFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <fcntl.h>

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

std::string LineColumn(const std::string& text, size_t offset) {
    size_t line = 1, col = 1;
    const size_t upto = std::min(offset, text.size());
    for (size_t i = 0; i + 1 < upto; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// Offset just past the bracket that goes one level deeper than allowed.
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
            if (++depth > kMaxJsonDepth) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

} // namespace

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& fileName,
                                            std::string* error) {
    nlohmann::json result;
    BoundedSax sax(result);
    if (nlohmann::json::sax_parse(text, &sax)) return result;
    if (error) {
        if (sax.tooDeep())
            *error = fileName + ":" + LineColumn(text, TooDeepOffset(text)) + ": nested deeper than " +
                     std::to_string(kMaxJsonDepth) + " levels";
        else
            *error = fileName + ":" + LineColumn(text, sax.position()) + ": " + sax.message();
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": cannot be opened";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJsonText(ss.str(), file.string(), error);
}

bool WriteFileAtomically(const std::filesystem::path& file, const std::string& contents, std::string* error) {
    const std::filesystem::path tmp = file.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        if (error) *error = tmp.string() + ": cannot be written";
        return false;
    }
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n <= 0) {
            ::close(fd);
            std::remove(tmp.c_str());
            if (error) *error = tmp.string() + ": write failed";
            return false;
        }
        done += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::remove(tmp.c_str());
        if (error) *error = file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace engine
