/*
 * Serves the player's values from optional caches laid over the preference store. An empty cache
 * means the value has not been read or set yet; the first getter call fills it, and the setters
 * update cache and store together. The level being played is cached apart from the stored
 * progress, so finishing a level does not change the number the running level sees. The shared
 * Read and Write helpers carry the integer and boolean values, while the nick and the level
 * numbers have their own setters.
 */
#include "game/services/GameData.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/prefs/PlayerPrefs.h"

#include <limits>

namespace game {

SKY_COMPONENT(GameData, toolkit::MonoValues);

// These strings address data already saved on players' devices: after renaming one, the old value
// is no longer found and the default comes back.
const std::string GameData::kLevel = "level";
const std::string GameData::kCoins = "coins";
const std::string GameData::kNick = "nick";
const std::string GameData::kColor = "color";
const std::string GameData::kCrown = "crown";
const std::string GameData::kSpeed = "speed";
const std::string GameData::kJump = "jump";
const std::string GameData::kShoot = "shoot";
const std::string GameData::kSounds = "sounds";
const std::string GameData::kHaptic = "haptic";

namespace {
constexpr int32_t kDefaultLevel = 1;
const char* kDefaultNick = "Player";
} // namespace

// ---------------------------------------------------------------------------------
// Level numbers

int32_t GameData::Level() const {
    // Filled from the stored progress only while empty. If level 3 is being played and
    // AdvanceDataLevel stores 4, this keeps returning 3 until UpdateLevelValue runs.
    if (!level_) level_ = DataLevel();  // as UpdateLevelValue
    return *level_;
}

void GameData::SetLevel(int32_t value) {
    // Moves both numbers, the level being played and the stored progress, unlike SetDataLevel,
    // which leaves the first alone.
    level_ = value;
    SetDataLevel(value);
}

void GameData::UpdateLevelValue() { level_ = DataLevel(); }

int32_t GameData::DataLevel() const { return ReadInt(dataLevel_, kLevel, kDefaultLevel); }

void GameData::SetDataLevel(int32_t value) {
    dataLevel_ = value;
    if (engine::PlayerPrefs* prefs = engine::PlayerPrefs::Current()) prefs->SetInt(kLevel, value);
}

void GameData::AdvanceDataLevel() {
    const int32_t level = DataLevel();
    // The limit is tested before adding because signed overflow is undefined behaviour in C++.
    SetDataLevel(level < std::numeric_limits<int32_t>::max() ? level + 1 : level);
}

// ---------------------------------------------------------------------------------
// Other values

int32_t GameData::Coins() const { return ReadInt(coins_, kCoins, 0); }
void GameData::SetCoins(int32_t value) { WriteInt(coins_, kCoins, value); }
int32_t GameData::Color() const { return ReadInt(color_, kColor, 0); }
void GameData::SetColor(int32_t value) { WriteInt(color_, kColor, value); }
int32_t GameData::Speed() const { return ReadInt(speed_, kSpeed, 1); }
void GameData::SetSpeed(int32_t value) { WriteInt(speed_, kSpeed, value); }
int32_t GameData::Jump() const { return ReadInt(jump_, kJump, 1); }
void GameData::SetJump(int32_t value) { WriteInt(jump_, kJump, value); }
int32_t GameData::Shoot() const { return ReadInt(shoot_, kShoot, 1); }
void GameData::SetShoot(int32_t value) { WriteInt(shoot_, kShoot, value); }
bool GameData::Crown() const { return ReadBool(crown_, kCrown, false); }
void GameData::SetCrown(bool value) { WriteBool(crown_, kCrown, value); }
bool GameData::Sounds() const { return ReadBool(sounds_, kSounds, true); }
void GameData::SetSounds(bool value) { WriteBool(sounds_, kSounds, value); }
bool GameData::Haptic() const { return ReadBool(haptic_, kHaptic, true); }
void GameData::SetHaptic(bool value) { WriteBool(haptic_, kHaptic, value); }

std::string GameData::Nick() const {
    if (!nick_) {
        const engine::PlayerPrefs* prefs = engine::PlayerPrefs::Current();
        // Without a store the default is cached all the same, so later reads return it and do not
        // ask the store again.
        nick_ = prefs ? prefs->GetString(kNick, kDefaultNick) : std::string(kDefaultNick);
    }
    return *nick_;
}

void GameData::SetNick(const std::string& value) {
    if (nick_ && *nick_ == value) return;
    nick_ = value;
    if (engine::PlayerPrefs* prefs = engine::PlayerPrefs::Current()) prefs->SetString(kNick, value);
}

void GameData::AssignTestStage(int32_t num) {
    onTest = true;
    assignStage = true;
    testStage = num;
}

// ---------------------------------------------------------------------------------
// Store access

int32_t GameData::ReadInt(std::optional<int32_t>& cache, const std::string& key, int32_t defaultValue) {
    if (!cache) {
        const engine::PlayerPrefs* prefs = engine::PlayerPrefs::Current();
        cache = prefs ? prefs->GetInt(key, defaultValue) : defaultValue;
    }
    return *cache;
}

void GameData::WriteInt(std::optional<int32_t>& cache, const std::string& key, int32_t value) {
    // An empty cache counts as a change: the first set writes even if the store already holds the
    // same value, because that value has not been read.
    if (cache && *cache == value) return;
    cache = value;
    if (engine::PlayerPrefs* prefs = engine::PlayerPrefs::Current()) prefs->SetInt(key, value);
}

bool GameData::ReadBool(std::optional<bool>& cache, const std::string& key, bool defaultValue) {
    if (!cache) {
        const engine::PlayerPrefs* prefs = engine::PlayerPrefs::Current();
        const int stored = prefs ? prefs->GetInt(key, defaultValue ? 1 : 0) : (defaultValue ? 1 : 0);
        // A stored 2, for example, reads as false; the default is passed as 1 or 0 so that it goes
        // through the same test.
        cache = stored == 1;
    }
    return *cache;
}

void GameData::WriteBool(std::optional<bool>& cache, const std::string& key, bool value) {
    if (cache && *cache == value) return;
    cache = value;
    if (engine::PlayerPrefs* prefs = engine::PlayerPrefs::Current()) prefs->SetInt(key, value ? 1 : 0);
}

} // namespace game
