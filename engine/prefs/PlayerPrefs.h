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
// file on every change of a value (a write of the value it already holds changes
// nothing), atomically (a temporary file beside it, flushed to disk, then renamed over
// the old one), so a crash mid-write leaves the previous file intact. A file that cannot
// be read back at all is moved aside as "prefs.json.corrupt-<N>" (never over an earlier
// one) and the store starts empty; if it cannot be moved aside it is left untouched and
// the store lives in memory. A number that is plainly an integer (2.0, 5e0, or the text
// "5") reads as that integer. A single value of a kind the store does not use (a
// fraction, a flag, a list, an integer beyond 32 bits: perhaps written by a newer build)
// costs nothing else: it is logged, reads as absent, and is written back byte for byte as
// it was read. If the folder cannot be written the store logs one error and carries on in
// memory.
//
// One game at a time writes a folder: the first store to open it holds a lock on
// "prefs.json.lock" for as long as it lives (the system drops it when the process ends,
// however it ends). A store that finds the lock taken, by another instance of the game,
// reads the values as they are, logs that this instance keeps its changes in memory, and
// never writes: another instance can never send the stored level backwards. Nothing
// here throws; main thread only.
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

    // The store the game talks to, the active world's; not owned, may be null. A store
    // that is destroyed while current clears the pointer.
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
    // Before a change that drops what the file holds (a data version the game no longer
    // reads): copies the file as it is to "prefs.json.old-<N>" beside it (never over an
    // earlier one) and names the copy in `kept`. True when the copy is made or there is
    // nothing to keep (a store in memory, no file yet); false, with the reason logged,
    // when a file is there and could not be copied: the caller must not drop it then.
    bool KeepCopy(std::filesystem::path* kept);
    // False for a store whose folder another instance of the game holds.
    bool Writes() const { return lockFd_ >= 0 || file_.empty(); }

    // Empty for an in-memory store.
    const std::filesystem::path& FilePath() const { return file_; }

    // A stored value this store does not use, kept as its JSON text exactly as read.
    struct Kept {
        std::string json;
        bool operator==(const Kept&) const = default;
    };

private:
    using Value = std::variant<int, std::string, Kept>;

    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path file_;  // empty: memory only
    bool writeErrorLogged_ = false;
    bool diskBlocked_ = false;  // a damaged file that could not be moved aside stays as it is
    int lockFd_ = -1;           // the folder's lock, held while the store lives

    explicit PlayerPrefs(std::filesystem::path file);
    void Lock();
    void Load();
    void SetAside(const std::string& why);
    // Sets `key` to `value`, writing the file only when that changes it.
    void Put(std::string_view key, Value value);
    bool Write();
    void ReportWriteFailure(const std::string& what);
};

} // namespace engine
