#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/core/WorldLocal.h"
#include "engine/data/JsonFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The active world's store.
WorldPointer<PlayerPrefs> currentPrefs;

constexpr const char* kFileName = "prefs.json";
constexpr const char* kCorruptPrefix = "prefs.json.corrupt-";
constexpr const char* kOldPrefix = "prefs.json.old-";
constexpr const char* kLockName = "prefs.json.lock";

fs::path TempPath(const fs::path& file) {
    fs::path tmp = file;
    tmp += ".tmp";
    return tmp;
}

std::string Errno() { return std::strerror(errno); }

// Writes all of `text`, retrying short writes and interrupted calls.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// One past the highest "<prefix><N>" already there, so the numbers also tell the order
// in which files were set aside. Numbers of up to 19 digits are read (all fit in 64
// bits), so a name we made ourselves is always seen again.
unsigned long long NextNumber(const fs::path& dir, const char* prefix) {
    unsigned long long highest = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::string digits = name.substr(std::strlen(prefix));
        if (digits.empty() || digits.size() > 19 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        highest = std::max(highest, std::stoull(digits));
    }
    return highest + 1;  // at most 10^19, still within 64 bits
}

// The integer a stored value plainly is: an integer, a number with no fraction (2.0,
// 5e0), or a text of decimal digits ("5"), each within 32 bits.
std::optional<int> PlainInteger(const json& v) {
    long long n = 0;
    if (v.is_number_integer()) {
        if (v.is_number_unsigned() && v.get<unsigned long long>() > INT_MAX) return std::nullopt;
        n = v.get<long long>();
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d < INT_MIN || d > INT_MAX) return std::nullopt;
        n = static_cast<long long>(d);
    } else {
        return std::nullopt;
    }
    if (n < INT_MIN || n > INT_MAX) return std::nullopt;
    return static_cast<int>(n);
}

std::optional<int> PlainInteger(const std::string& text) {
    const size_t digits = text.size() - (!text.empty() && text[0] == '-');
    if (digits == 0 || digits > 10 || text.find_first_not_of("0123456789", text.size() - digits) != std::string::npos)
        return std::nullopt;
    const long long n = std::stoll(text);
    if (n < INT_MIN || n > INT_MAX) return std::nullopt;
    return static_cast<int>(n);
}

// The text of each member of the file's top-level object, exactly as it stands in the
// file. `text` has been parsed already: it is a valid JSON object.
std::map<std::string, std::string> MemberTexts(const std::string& text) {
    std::map<std::string, std::string> out;
    size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;  // a byte-order mark
    auto skipSpace = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    auto skipString = [&] {  // at the opening quote
        for (++i; i < text.size() && text[i] != '"'; ++i)
            if (text[i] == '\\') ++i;
        ++i;
    };
    skipSpace();
    ++i;  // {
    for (;;) {
        skipSpace();
        if (i >= text.size() || text[i] == '}') break;
        const size_t keyStart = i;
        skipString();
        const std::string key = json::parse(text.substr(keyStart, i - keyStart)).get<std::string>();
        skipSpace();
        ++i;  // :
        skipSpace();
        const size_t start = i;
        if (text[i] == '"') {
            skipString();
        } else if (text[i] == '{' || text[i] == '[') {
            for (int depth = 0; i < text.size();) {
                if (text[i] == '"') {
                    skipString();
                    continue;
                }
                if (text[i] == '{' || text[i] == '[') ++depth;
                if (text[i] == '}' || text[i] == ']') --depth;
                ++i;
                if (depth == 0) break;
            }
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '}' && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        }
        out[key] = text.substr(start, i - start);  // as the parser, the last of a repeated key
        skipSpace();
        if (i < text.size() && text[i] == ',') ++i;
    }
    return out;
}

// "a number", "an array"... for a value the store does not use.
std::string KindName(const json& v) {
    if (v.is_number_integer()) return "an integer beyond 32 bits";
    if (v.is_null()) return "null";
    const std::string name = v.type_name();
    return (name[0] == 'a' || name[0] == 'o' ? "an " : "a ") + name;
}

// Renames `from` to `to` unless `to` exists; false with errno set otherwise (EEXIST when
// the name is taken).
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A C library or file system without no-replace renames: check first (the game is
    // the only writer).
    std::error_code ec;
    if (fs::exists(to, ec) || ec) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

PlayerPrefs::PlayerPrefs(fs::path file) : file_(std::move(file)) {}

PlayerPrefs::~PlayerPrefs() {
    if (currentPrefs == this) currentPrefs = nullptr;
    if (lockFd_ >= 0) ::close(lockFd_);
}

void PlayerPrefs::Lock() {
    const fs::path lock = file_.parent_path() / kLockName;
    lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) return;  // the first write reports an unwritable folder
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return;
    const int err = errno;
    if (err != EWOULDBLOCK) return;  // a file system without locks: the game is alone as before
    ::close(lockFd_);
    lockFd_ = -1;
    Log::Warning("preferences " + file_.string() + ": another instance of the game is using this folder; this one " +
                 "reads what is stored and keeps its own changes in memory only");
}

std::unique_ptr<PlayerPrefs> PlayerPrefs::Open(const fs::path& dataDir) {
    std::unique_ptr<PlayerPrefs> prefs(new PlayerPrefs(dataDir / kFileName));
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        prefs->ReportWriteFailure("cannot create the folder " + dataDir.string() + ": " + ec.message());
        return prefs;
    }
    // Only a write that reached its rename counts; a leftover temporary file is an
    // interrupted one.
    prefs->Lock();
    if (!prefs->Writes()) {
        prefs->Load();  // read only: nothing of it is set aside or removed
        return prefs;
    }
    fs::path tmp = TempPath(prefs->file_);
    if (fs::exists(tmp, ec)) {
        Log::Warning("discarding unfinished preferences write " + tmp.string());
        fs::remove(tmp, ec);
    }
    prefs->Load();
    return prefs;
}

std::unique_ptr<PlayerPrefs> PlayerPrefs::InMemory() {
    return std::unique_ptr<PlayerPrefs>(new PlayerPrefs(fs::path{}));
}

fs::path PlayerPrefs::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "skybeam";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / "skybeam";
    return fs::path("skybeam-data");
}

PlayerPrefs* PlayerPrefs::Current() { return currentPrefs; }
void PlayerPrefs::SetCurrent(PlayerPrefs* prefs) { currentPrefs = prefs; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    if (const std::string* text = std::get_if<std::string>(&it->second)) return PlainInteger(*text).value_or(defaultValue);
    return defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, Value(value)); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Put(key, Value(std::string(value))); }

void PlayerPrefs::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_.insert_or_assign(std::string(key), std::move(value));
    Write();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Write();
}

void PlayerPrefs::DeleteAll() {
    values_.clear();
    Write();
}

bool PlayerPrefs::Save() { return Write(); }

void PlayerPrefs::Load() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;

    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        SetAside("cannot be read");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    in.close();

    // The data layer's reader refuses nesting too deep to write back (odd values are
    // kept and written back as they were read).
    std::string problem;
    std::optional<json> parsed = ParseJsonText(text.str(), file_.string(), &problem);
    if (!parsed) {
        SetAside("is not valid JSON (damaged or cut short): " + problem);
        return;
    }
    json doc = std::move(*parsed);
    if (!doc.is_object()) {
        SetAside(std::string("holds a JSON ") + doc.type_name() + " where an object was expected");
        return;
    }
    std::map<std::string, std::string> texts;
    for (const auto& [key, v] : doc.items()) {
        if (const std::optional<int> n = PlainInteger(v)) {
            values_.emplace(key, Value(*n));
        } else if (v.is_string()) {
            values_.emplace(key, Value(v.get<std::string>()));
        } else {
            // One odd value must not cost the player everything else in the file.
            Log::Warning("preferences file " + file_.string() + ": the key \"" + key + "\" holds " + KindName(v) +
                         " where an integer or a text was expected; it is ignored and kept as it is");
            if (texts.empty()) texts = MemberTexts(text.str());
            values_.emplace(key, Value(Kept{texts[key]}));
        }
    }
}

void PlayerPrefs::SetAside(const std::string& why) {
    values_.clear();
    if (!Writes()) {  // the folder's owner decides what becomes of its file
        Log::Warning("preferences file " + file_.string() + " " + why + "; this instance starts from defaults");
        return;
    }
    const fs::path dir = file_.parent_path();
    unsigned long long n = NextNumber(dir, kCorruptPrefix);
    std::string error;
    // A few more tries in case a name is taken that the scan could not see.
    for (int attempt = 0; attempt < 100; ++attempt, ++n) {
        fs::path aside = dir / (kCorruptPrefix + std::to_string(n));
        if (RenameNoReplace(file_, aside)) {
            Log::Warning("preferences file " + file_.string() + " " + why + "; moved it to " + aside.string() +
                         " and started from defaults");
            return;
        }
        const int err = errno;
        error = std::strerror(err);
        if (err != EEXIST) break;
    }
    // Left where it is, and never written over: the player may still get it back.
    diskBlocked_ = true;
    Log::Warning("preferences file " + file_.string() + " " + why + "; it could not be moved aside (" + error +
                 "), so it is left untouched and preferences are kept in memory only");
}

bool PlayerPrefs::KeepCopy(fs::path* kept) {
    std::error_code ec;
    if (file_.empty() || !fs::exists(file_, ec)) return true;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const fs::path dir = file_.parent_path();
    std::string why = "it cannot be read";
    if (in) {
        for (unsigned long long n = NextNumber(dir, kOldPrefix), tries = 0; tries < 100; ++n, ++tries) {
            const fs::path copy = dir / (kOldPrefix + std::to_string(n));
            if (fs::exists(copy, ec)) continue;
            if (!WriteFileAtomically(copy, text.str(), &why)) break;
            if (kept) *kept = copy;
            return true;
        }
    }
    Log::Error("preferences file " + file_.string() + ": cannot keep a copy of it (" + why + ")");
    return false;
}

bool PlayerPrefs::Write() {
    if (file_.empty()) return true;
    if (diskBlocked_ || !Writes()) return false;

    // Member by member, in the order of the keys: a kept value goes back exactly as it
    // was read, whatever its size. Texts that are not valid UTF-8 are stored with
    // replacement characters rather than making the dump fail.
    std::string text = "{";
    for (const auto& [key, value] : values_) {
        text += (text.size() > 1 ? ",\n  " : "\n  ") + json(key).dump(-1, ' ', false, json::error_handler_t::replace) + ": ";
        if (const int* n = std::get_if<int>(&value))
            text += std::to_string(*n);
        else if (const std::string* s = std::get_if<std::string>(&value))
            text += json(*s).dump(-1, ' ', false, json::error_handler_t::replace);
        else
            text += std::get<Kept>(value).json;
    }
    text += values_.empty() ? "}\n" : "\n}\n";

    fs::path tmp = TempPath(file_);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        ReportWriteFailure("cannot create " + tmp.string() + ": " + Errno());
        return false;
    }
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        std::string err = Errno();
        ::close(fd);
        ::unlink(tmp.c_str());
        ReportWriteFailure("cannot write " + tmp.string() + ": " + err);
        return false;
    }
    if (::close(fd) != 0) {
        std::string err = Errno();
        ::unlink(tmp.c_str());
        ReportWriteFailure("cannot write " + tmp.string() + ": " + err);
        return false;
    }
    if (::rename(tmp.c_str(), file_.c_str()) != 0) {
        std::string err = Errno();
        ::unlink(tmp.c_str());
        ReportWriteFailure("cannot replace " + file_.string() + ": " + err);
        return false;
    }
    // The rename itself is only durable once the folder is flushed.
    fs::path dir = file_.parent_path();
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::fsync(dirFd) != 0) {
        std::string err = Errno();
        if (dirFd >= 0) ::close(dirFd);
        ReportWriteFailure("cannot flush the folder " + dir.string() + ": " + err);
        return false;
    }
    ::close(dirFd);
    return true;
}

void PlayerPrefs::ReportWriteFailure(const std::string& what) {
    if (writeErrorLogged_) return;
    writeErrorLogged_ = true;
    Log::Error("preferences " + file_.string() + ": " + what + "; keeping them in memory only");
}

} // namespace engine
