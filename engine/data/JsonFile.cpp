#include "engine/data/JsonFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

namespace {

std::string Errno() { return std::strerror(errno); }

// Writes all of `contents`, retrying short writes and interrupted calls; `done` tells
// how far it got. False with errno set (EIO for a write that wrote nothing).
bool WriteFully(int fd, const std::string& contents, size_t& done) {
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file a path finally names, following symbolic links (a designer may link a scene
// in from elsewhere): the link itself must stay a link.
std::filesystem::path FinalTarget(const std::filesystem::path& file) {
    std::filesystem::path p = file;
    std::error_code ec;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(p, ec); ++hops) {
        const std::filesystem::path next = std::filesystem::read_symlink(p, ec);
        if (ec) break;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p;
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& file, const std::string& contents, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    const std::filesystem::path target = FinalTarget(file);
    // A device or a pipe (/dev/stdout, a full disk's stand-in) is written in place: it
    // cannot be replaced, and must not be (the rename would put a plain file there).
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) return fail(target.string() + ": is a folder");
        const int out = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (out < 0) return fail(target.string() + ": cannot open it: " + Errno());
        size_t done = 0;
        if (!WriteFully(out, contents, done)) {
            const std::string err = Errno();
            ::close(out);
            return fail(target.string() + ": write failed at byte " + std::to_string(done) + ": " + err);
        }
        if (::close(out) != 0) return fail(target.string() + ": write failed: " + Errno());
        return true;
    }
    // A fresh temporary name beside the target (same file system, so the rename is
    // atomic; never someone else's file), given the mode of the file it replaces.
    std::string tmpName = target.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(tmpName.data());
    if (fd < 0) return fail(target.string() + ": cannot create a temporary file beside it: " + Errno());
    const std::filesystem::path tmp = tmpName;
    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    auto abandon = [&](const std::string& what) {
        const std::string err = Errno();
        ::close(fd);
        std::remove(tmp.c_str());
        return fail(tmp.string() + ": " + what + ": " + err);
    };
    if (::fchmod(fd, mode) != 0) return abandon("cannot set the file mode");
    size_t done = 0;
    if (!WriteFully(fd, contents, done)) return abandon("write failed at byte " + std::to_string(done));
    // Only data known to be on disk may replace the old file.
    if (::fsync(fd) != 0) return abandon("cannot flush to disk");
    if (::close(fd) != 0) {
        const std::string err = Errno();
        std::remove(tmp.c_str());
        return fail(tmp.string() + ": write failed: " + err);
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const std::string err = Errno();
        std::remove(tmp.c_str());
        return fail(target.string() + ": cannot be replaced: " + err);
    }
    return true;
}

} // namespace engine
