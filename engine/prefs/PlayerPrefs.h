#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The player's key-value preference store: integers and texts under string keys.
//
// A store opened on a folder keeps its values in "<folder>/prefs.json" and rewrites that
// file on every change, atomically (a temporary file beside it, flushed to disk, then
// renamed over the old one), so a crash mid-write leaves the previous file intact. A file
// that cannot be read back at all is moved aside as "prefs.json.corrupt-<N>" (never over an
// earlier one) and the store starts empty; if it cannot be moved aside it is left
// untouched and the store lives in memory. A single value of a kind the store does not
// use (a fraction, a flag, a list, an integer beyond 32 bits: perhaps written by a newer
// build) costs nothing else: it is logged, reads as absent, and is written back
// unchanged. If the folder cannot be written the store logs one error and carries on in
// memory. Nothing here throws; main thread only.
class PlayerPrefs {
public:
    // Creation. Open never fails: at worst the store lives in memory only.
    static std::unique_ptr<PlayerPrefs> Open(const std::filesystem::path& dataDir);
    static std::unique_ptr<PlayerPrefs> InMemory();
    // $XDG_DATA_HOME/skybeam when that is set (and absolute), else ~/.local/share/skybeam.
    static std::filesystem::path DefaultDataDir();
    ~PlayerPrefs();
    PlayerPrefs(const PlayerPrefs&) = delete;
    PlayerPrefs& operator=(const PlayerPrefs&) = delete;

    // The process-wide store the game talks to; not owned, may be null. A store that is
    // destroyed while current clears the pointer.
    static PlayerPrefs* Current();
    static void SetCurrent(PlayerPrefs* prefs);

    // Reading. A key holding the other kind of value (or one the store does not use)
    // reads as absent, though HasKey still sees it.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // Writing; each change is on disk when the call returns. Setting a key replaces
    // whatever kind of value it held.
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file again; returns false when the store could not reach the disk.
    bool Save();

    // Empty for an in-memory store.
    const std::filesystem::path& FilePath() const { return file_; }

    // A stored value this store does not use, kept as its JSON text.
    struct Kept {
        std::string json;
    };

private:
    using Value = std::variant<int, std::string, Kept>;

    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path file_;  // empty: memory only
    bool writeErrorLogged_ = false;
    bool diskBlocked_ = false;  // a damaged file that could not be moved aside stays as it is

    explicit PlayerPrefs(std::filesystem::path file);
    void Load();
    void SetAside(const std::string& why);
    bool Write();
    void ReportWriteFailure(const std::string& what);
};

} // namespace engine
