#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/core/Service.h"

namespace game {

// The player's persistent values. Each lives under its own key in the preference store;
// a value is read from the store on its first read (with a fixed default when the key
// is absent), cached, and written back at once on every change.
//
// Two level numbers: DataLevel is the stored progress and moves the moment a level is
// finished; Level is the level being played, refreshed from DataLevel only by
// UpdateLevelValue at the start of each level load.
class GameData : public Service<GameData> {
public:
    static const std::string kLevel;
    static const std::string kCoins;
    static const std::string kNick;
    static const std::string kColor;
    static const std::string kCrown;
    static const std::string kSpeed;
    static const std::string kJump;
    static const std::string kShoot;
    static const std::string kSounds;
    static const std::string kHaptic;

    // Level numbers; their setters always write.
    int32_t Level() const;
    void SetLevel(int32_t value);
    void UpdateLevelValue();
    int32_t DataLevel() const;
    void SetDataLevel(int32_t value);
    // DataLevel + 1, written at once. The largest 32-bit level stays where it is (that
    // level plays again) rather than wrapping to a negative number.
    void AdvanceDataLevel();

    // Other values; a setter writes only a value that differs from the cached one (or
    // when nothing is cached yet).
    int32_t Coins() const;
    void SetCoins(int32_t value);
    std::string Nick() const;
    void SetNick(const std::string& value);
    int32_t Color() const;
    void SetColor(int32_t value);
    bool Crown() const;
    void SetCrown(bool value);
    int32_t Speed() const;
    void SetSpeed(int32_t value);
    int32_t Jump() const;
    void SetJump(int32_t value);
    int32_t Shoot() const;
    void SetShoot(int32_t value);
    bool Sounds() const;
    void SetSounds(bool value);
    bool Haptic() const;
    void SetHaptic(bool value);

    // Test settings from the scene data; no level logic reads them.
    void AssignTestStage(int32_t num);
    void AssignTestData() {}

    template <class V>
    void Fields(V& v) {
        v("onTest", onTest);
        v("assignLevel", assignLevel);
        v("assignStage", assignStage);
        v("sequentialLevel", sequentialLevel);
        v("testLevel", testLevel);
        v("testStage", testStage);
    }

    bool onTest = false;
    bool assignLevel = false;
    bool assignStage = false;
    bool sequentialLevel = false;
    int32_t testLevel = 1;
    int32_t testStage = 1;

private:
    static int32_t ReadInt(std::optional<int32_t>& cache, const std::string& key, int32_t defaultValue);
    static void WriteInt(std::optional<int32_t>& cache, const std::string& key, int32_t value);
    // Booleans are stored as 1 and 0; only exactly 1 reads as true.
    static bool ReadBool(std::optional<bool>& cache, const std::string& key, bool defaultValue);
    static void WriteBool(std::optional<bool>& cache, const std::string& key, bool value);

    mutable std::optional<int32_t> level_;
    mutable std::optional<int32_t> dataLevel_;
    mutable std::optional<int32_t> coins_;
    mutable std::optional<std::string> nick_;
    mutable std::optional<int32_t> color_;
    mutable std::optional<bool> crown_;
    mutable std::optional<int32_t> speed_;
    mutable std::optional<int32_t> jump_;
    mutable std::optional<int32_t> shoot_;
    mutable std::optional<bool> sounds_;
    mutable std::optional<bool> haptic_;
};

} // namespace game
