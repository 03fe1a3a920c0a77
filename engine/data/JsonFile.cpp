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

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& fileName,
                                            std::string* error, JsonSyntaxError* syntax) {
    JsonSyntaxError why;
    auto result = ParseJson(text, &why);
    if (result) return result;
    if (error) *error = fileName + ":" + why.place.ToString() + ": " + why.message;
    if (syntax) *syntax = std::move(why);
    return std::nullopt;
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string* error,
                                           JsonSyntaxError* syntax) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": cannot be opened";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJsonText(ss.str(), file.string(), error, syntax);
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
