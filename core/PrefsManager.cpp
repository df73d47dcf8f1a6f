/*
 * Turns typed accessors into reads and writes of a key-value store. Macro lists pair each key with
 * its type and default; one expansion defines the getters and setters, another builds the rows of
 * the key table. Numbered keys are made from a prefix and an index, and FindKey recognises both
 * kinds. No value is held in memory between calls, so adding to a balance means reading the store,
 * limiting the sum and writing it back.
 */
#include "core/PrefsManager.h"

#include <charconv>
#include <limits>

#include "platform/Log.h"

// One list drives the accessors and the key table, so a key and its default
// are written down exactly once. I: int values, F: float values.
#define DW_PREFS(I, F, S)                                                                  \
    I(CurrentGold, SetCurrentGold, "CurrentGold", 0)                                       \
    I(CurrentGems, SetCurrentGems, "CurrentGems", 0)                                       \
    I(CurrentLevel, SetCurrentLevel, "CurrentLevel", 0)                                    \
    F(SoundPref, SetSoundPref, "Sound", 1.0f)                                              \
    I(DemolitionModeUnlocked, SetDemolitionModeUnlocked, "DemolitionModeUnlock", 0)        \
    I(FirstTimeGame, SetFirstTimeGame, "FirstTimeGame", 0)                                 \
    I(ComeForSelection, SetComeForSelection, "ComeForSelection", 0)                        \
    I(PrivacyPolicy, SetPrivacyPolicy, "policy", 0)                                        \
    I(Controls, SetControls, "Controls", 0)                                                \
    I(CPMissionUnlock_, SetCPMissionUnlock_, "CPMissionUnlock", 0)                         \
    I(HuntingMissionUnlock, SetHuntingMissionUnlock, "HuntingMission", 1)                  \
    I(ContainerLevels, SetContainerLevels, "ContainerMission", 0)                          \
    I(Nos, SetNos, "RewardedNos", 5)                                                       \
    S(TotalDistance_, SetTotalDistance_, "TotalDistance", 0.0f)                            \
    I(NextTarget_, SetNextTarget_, "NextTarget", 0)                                        \
    I(AllCarsUnlock_, SetAllCarsUnlock_, "AllCarsUnlock", 0)                               \
    I(GameQuality, SetGameQuality, "Quality", 2)                                           \
    I(CareerUnlockedLevel, SetCareerUnlockedLevel, "CareerUnlockedLevel", 1)               \
    I(DemolitionUnlockLevel, SetDemolitionUnlockLevel, "DemolitionUnlockedLevel", 1)       \
    I(OpenWorldUnlockLevel, SetOpenWorldUnlockLevel, "OpenWorldUnlockedLevel", 0)          \
    I(OWDemolitionUnlockLevel, SetOWDemolitionUnlockLevel, "OWDemolitionUnlockedLevel", 0) \
    I(OWCareerUnlockedLevel, SetOWCareerUnlockedLevel, "OWCareerUnlockedLevel", 0)         \
    I(SelectedPlayer, SetSelectedPlayer, "SelectedPlayer", 0)                              \
    I(CameraValuePref, SetCameraValuePref, "CameraValuePref", 0)                           \
    I(LastUnlockedCar, SetLastUnlockedCar, "LastCarUnlock", 0)                             \
    I(GameStartABTesting, SetGameStartABTesting, "FreeModeABTesting", 0)                   \
    I(fromOpenWorld, SetFromOpenWorld, "FromOpenWorld", 0)                                 \
    I(IsApplovinCampaign, SetIsApplovinCampaign, "IsApplovinCampaign", 0)                  \
    I(RemoveAds, SetRemoveAds, "RemoveAds", 0)                                             \
    I(SingleSkip, SetSingleSkip, "SingleSkip", 0)

// The garage's, paint screen's and shop's keys, in the same form.
#define DW_MENU_PREFS(I, F)                                      \
    I(GarageSelectedCar, SetGarageSelectedCar, "SelectedCar", 0) \
    I(LastUsedCar, SetLastUsedCar, "LastUsedCar", 0)             \
    F(GarageDistance, SetGarageDistance, "DISTANCE", 6.5f)       \
    I(DecalID, SetDecalID, "DecalID", 0)                         \
    I(PaintFinish, SetPaintFinish, "PaintFinish", 0)             \
    I(PaintedCar, SetPaintedCar, "PaintedCar", -1)               \
    I(ShopCase, SetShopCase, "ShopCase", 0)

// The promotions', achievements' and rate-us keys, in the same form.
#define DW_REWARD_PREFS(I, F)                                                          \
    I(CarsPromoUsed, SetCarsPromoUsed, "PromoUsed", 0)                                 \
    I(CarsPromoVideos, SetCarsPromoVideos, "totalpromoVidsWatched", 0)                 \
    I(LevelsPromoUsed, SetLevelsPromoUsed, "LevelsPromoUsed", 0)                       \
    I(LevelsPromoVideos, SetLevelsPromoVideos, "totalpromoVidsWatchedLevels", 0)       \
    I(RemoveAdPromoUsed, SetRemoveAdPromoUsed, "RemoveAdPromoUsed", 0)                 \
    I(RemoveAdPromoVideos, SetRemoveAdPromoVideos, "totalpromoVidsWatchedRemoveAd", 0) \
    I(TotalMission, SetTotalMission, "TotalMission", 0)                                \
    I(MissionPresidentExcort, SetMissionPresidentExcort, "MissionPresidentExcort", 0)  \
    I(MissionCarChase, SetMissionCarChase, "MissionCarChase", 0)                       \
    I(TotalCoins, SetTotalCoins, "TotalCoins", 0)                                      \
    I(RateUsShown, SetRateUsShown, "RateUsShown", 0)

namespace {
// These strings name saved data. Changing one leaves the values already stored under the old name,
// and reads then fall back to the default.
constexpr const char* kGameModeKey = "GameMode";
constexpr const char* kTryCarNoKey = "TryCarNo";
constexpr const char* kTryCarKey = "TryCar";
constexpr const char* kSetNetworkKey = "SetNetwork";
constexpr const char* kPlayerPrefix = "player";
constexpr const char* kVideoCountPrefix = "videoCount";
constexpr const char* kXAIXKey = "XAIX";
constexpr const char* kYAIXKey = "YAIX";
constexpr const char* kCarColorKey = "CarColor";
constexpr const char* kDecalColorKey = "DecalColor";
// Also the beginning of fixed keys such as "CarColor". FindKey still tells them apart, because it
// tries whole keys first and "Color" is not an index.
constexpr const char* kGarageCarPrefix = "Car";
constexpr const char* kShopAddsPrefix = "ADD";
constexpr const char* kClaimPrefix = "claim";
constexpr const char* kAchievementPrefix = "Achievement";
}  // namespace

// Expands one list row into a getter with the row's default and a setter. The row for Nos, for
// example, becomes Nos(), which reads "RewardedNos" and gives 5 when nothing is stored, and
// SetNos(int). The accessor's name and the key may differ, so search for both when changing a row.
#define DW_DEFINE_INT(get, set, key, def)                       \
    int PrefsManager::get() { return Prefs::GetInt(key, def); } \
    void PrefsManager::set(int value) { Prefs::SetInt(key, value); }

#define DW_DEFINE_FLOAT(get, set, key, def)                         \
    float PrefsManager::get() { return Prefs::GetFloat(key, def); } \
    void PrefsManager::set(float value) { Prefs::SetFloat(key, value); }
// S: a float written every frame (the odometer): it may wait a moment to be saved.
#define DW_DEFINE_SOON_FLOAT(get, set, key, def)                    \
    float PrefsManager::get() { return Prefs::GetFloat(key, def); } \
    void PrefsManager::set(float value) { Prefs::SetFloat(key, value, Prefs::Write::Soon); }
// Only this list takes a third macro, so TotalDistance is the one key whose setter asks for the
// delayed write. The other two lists can hold only int and float rows that use the store's
// ordinary write.
DW_PREFS(DW_DEFINE_INT, DW_DEFINE_FLOAT, DW_DEFINE_SOON_FLOAT)
DW_MENU_PREFS(DW_DEFINE_INT, DW_DEFINE_FLOAT)
DW_REWARD_PREFS(DW_DEFINE_INT, DW_DEFINE_FLOAT)
#undef DW_DEFINE_INT
#undef DW_DEFINE_FLOAT
#undef DW_DEFINE_SOON_FLOAT

std::string PrefsManager::GetGameMode() { return Prefs::GetString(kGameModeKey, DefaultGameMode); }
// The text is stored as given and not compared with the mode names, so GetGameMode can return a
// string that matches none of them.
void PrefsManager::SetGameMode(std::string_view gamemode) { Prefs::SetString(kGameModeKey, gamemode); }

// Readers, writers and the bulk unlock all build the key here, which keeps them on the same entry.
// Indexes should be zero or more: -1 would give "player-1", a key FindKey does not recognise.
std::string PrefsManager::PlayerKey(int playerNumber) { return kPlayerPrefix + std::to_string(playerNumber); }
std::string PrefsManager::VideoCountKey(int characterNo) {
    return kVideoCountPrefix + std::to_string(characterNo);
}

std::string PrefsManager::GarageCarKey(int carNumber) { return kGarageCarPrefix + std::to_string(carNumber); }
std::string PrefsManager::ShopAddsKey(int item) { return kShopAddsPrefix + std::to_string(item); }
std::string PrefsManager::ClaimKey(int milestone) { return kClaimPrefix + std::to_string(milestone); }
std::string PrefsManager::AchievementKey(int index) { return kAchievementPrefix + std::to_string(index); }

// The caller supplies the fallback for pitch and yaw, so the 0 listed for these two keys in
// KnownKeys is not what a caller necessarily sees before the first write.
float PrefsManager::GarageXAIX(float fallback) { return Prefs::GetFloat(kXAIXKey, fallback); }
void PrefsManager::SetGarageXAIX(float value) { Prefs::SetFloat(kXAIXKey, value); }
float PrefsManager::GarageYAIX(float fallback) { return Prefs::GetFloat(kYAIXKey, fallback); }
void PrefsManager::SetGarageYAIX(float value) { Prefs::SetFloat(kYAIXKey, value); }
// Separate from GetPlayerState: this reads "Car" + n, that one "player" + n, and writing one
// leaves the other as it was.
int PrefsManager::GarageCarState(int carNumber) { return Prefs::GetInt(GarageCarKey(carNumber), 0); }
void PrefsManager::SetGarageCarState(int carNumber, int value) {
    Prefs::SetInt(GarageCarKey(carNumber), value);
}
std::string PrefsManager::CarColor() { return Prefs::GetString(kCarColorKey); }
void PrefsManager::SetCarColor(std::string_view encoded) { Prefs::SetString(kCarColorKey, encoded); }
// Tests for the key itself, since CarColor returns empty text both when nothing was stored and
// when an empty string was.
bool PrefsManager::HasCarColor() { return Prefs::HasKey(kCarColorKey); }
std::string PrefsManager::DecalColor() { return Prefs::GetString(kDecalColorKey); }
void PrefsManager::SetDecalColor(std::string_view encoded) { Prefs::SetString(kDecalColorKey, encoded); }
bool PrefsManager::HasDecalColor() { return Prefs::HasKey(kDecalColorKey); }
int PrefsManager::ShopAdds(int item) { return Prefs::GetInt(ShopAddsKey(item), 0); }
void PrefsManager::SetShopAdds(int item, int value) { Prefs::SetInt(ShopAddsKey(item), value); }
// A stored 0 also answers true here, while RateUsShown() returns 0 for both a stored 0 and a
// missing key. The literal must stay equal to the one in DW_REWARD_PREFS.
bool PrefsManager::HasRateUsShown() { return Prefs::HasKey("RateUsShown"); }
int PrefsManager::MilestoneClaimed(int milestone) { return Prefs::GetInt(ClaimKey(milestone), 0); }
void PrefsManager::SetMilestoneClaimed(int milestone, int value) {
    Prefs::SetInt(ClaimKey(milestone), value);
}
int PrefsManager::AchievementState(int index) { return Prefs::GetInt(AchievementKey(index), 0); }
void PrefsManager::SetAchievementState(int index, int value) { Prefs::SetInt(AchievementKey(index), value); }

// Looks at this car's own key alone. AllCarsUnlock_ is not consulted, so setting that flag does
// not by itself make a car read as owned here.
int PrefsManager::GetPlayerState(int playerNumber) { return Prefs::GetInt(PlayerKey(playerNumber), 0); }

// Makes two separate writes. The last unlocked car is replaced even if this car was already owned.
void PrefsManager::SetPlayerState(int playerNumber) {
    Prefs::SetInt(PlayerKey(playerNumber), 1);
    SetLastUnlockedCar(playerNumber);
}

// With totalVehicle 5 this writes "player1" to "player4" and records 4 as the last unlocked car.
// With 1 the loop writes nothing and 0 is recorded, so the count should be at least 1. The keys
// are written directly rather than through SetPlayerState, which would rewrite the last unlocked
// car on every pass.
void PrefsManager::UnLockAllVehicle(int totalVehicle) {
    for (int i = 1; i < totalVehicle; ++i) Prefs::SetInt(PlayerKey(i), 1);
    SetLastUnlockedCar(totalVehicle - 1);
    Debug::Log("Call Unlock All vehicle");
}

int PrefsManager::GetVideosCountToUnlockCharacter(int characterNo) {
    return Prefs::GetInt(VideoCountKey(characterNo), 0);
}
// Replaces the stored count; a caller that counts up has to read the old value and add to it.
void PrefsManager::SetVideosCountToUnlockCharacter(int characterNo, int count) {
    Prefs::SetInt(VideoCountKey(characterNo), count);
}

// TryCarNo and TryCar are independent keys: setting one does not touch the other, and both read 0
// when missing.
int PrefsManager::GetTryCarNo() { return Prefs::GetInt(kTryCarNoKey, 0); }
void PrefsManager::SetTryCarNo(int PlayerVal) { Prefs::SetInt(kTryCarNoKey, PlayerVal); }
int PrefsManager::GetTryCar() { return Prefs::GetInt(kTryCarKey, 0); }
void PrefsManager::SetTryCar(int PlayerVal) { Prefs::SetInt(kTryCarKey, PlayerVal); }

std::string PrefsManager::AttributionNetwork() { return Prefs::GetString(kSetNetworkKey); }
void PrefsManager::SetAttributionNetwork(std::string_view network) {
    Prefs::SetString(kSetNetworkKey, network);
}
bool PrefsManager::HasAttributionNetwork() { return Prefs::HasKey(kSetNetworkKey); }
// Because presence decides, SetSingleSkip(0) would not undo an earlier skip; the key would still
// be there.
bool PrefsManager::HasSingleSkip() { return Prefs::HasKey("SingleSkip"); }

// Expands the accessor lists again, this time into table rows, so a row added to a list appears
// here by itself. Keys handled outside the lists are written out by hand and need their own line.
// The float row macro serves for S as well as F, as a delayed write does not change the stored
// type.
const std::vector<PrefsManager::KeyInfo>& PrefsManager::KnownKeys() {
#define DW_INT_INFO(get, set, key, def) {key, StoreType::Int, def, 0.0f, ""},
#define DW_FLOAT_INFO(get, set, key, def) {key, StoreType::Float, 0, def, ""},
    // Built on the first call and not changed afterwards, so the pointers FindKey returns into it
    // stay valid. The default game mode's text is borrowed from DefaultGameMode and not copied.
    static const std::vector<KeyInfo> keys{
        DW_PREFS(DW_INT_INFO, DW_FLOAT_INFO, DW_FLOAT_INFO)  //
        {kGameModeKey, StoreType::String, 0, 0.0f, DefaultGameMode.c_str()},
        {kTryCarNoKey, StoreType::Int, 0, 0.0f, ""},
        {kTryCarKey, StoreType::Int, 0, 0.0f, ""},
        {kSetNetworkKey, StoreType::String, 0, 0.0f, ""},
        DW_MENU_PREFS(DW_INT_INFO, DW_FLOAT_INFO)  //
        {kXAIXKey, StoreType::Float, 0, 0.0f, ""},
        {kYAIXKey, StoreType::Float, 0, 0.0f, ""},
        {kCarColorKey, StoreType::String, 0, 0.0f, ""},
        {kDecalColorKey, StoreType::String, 0, 0.0f, ""},
        DW_REWARD_PREFS(DW_INT_INFO, DW_FLOAT_INFO)  //
    };
#undef DW_INT_INFO
#undef DW_FLOAT_INFO
    return keys;
}

// Each entry describes a family of keys, with one type and default for all its indexes. No prefix
// here begins with another, so their order does not affect FindKey; a new prefix should keep that
// true.
const std::vector<PrefsManager::KeyInfo>& PrefsManager::KeyPrefixes() {
    static const std::vector<KeyInfo> prefixes{
        {kPlayerPrefix, StoreType::Int, 0, 0.0f, ""},    {kVideoCountPrefix, StoreType::Int, 0, 0.0f, ""},
        {kGarageCarPrefix, StoreType::Int, 0, 0.0f, ""}, {kShopAddsPrefix, StoreType::Int, 0, 0.0f, ""},
        {kClaimPrefix, StoreType::Int, 0, 0.0f, ""},     {kAchievementPrefix, StoreType::Int, 0, 0.0f, ""},
    };
    return prefixes;
}

namespace {
// "0", "7", "12" yes; "", "07", "-1", "1a" and anything beyond int no.
bool IsPlainIndex(std::string_view digits) {
    // Leading zeros are refused because std::to_string does not produce them: "player07" would be
    // a second entry that the accessors for car 7 never read.
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return false;
    // Checked before parsing because from_chars would accept a leading minus sign.
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars reports a value out of range instead of wrapping, so with a 32-bit int
    // "2147483647" passes and "2147483648" does not.
    return ec == std::errc() && end == digits.data() + digits.size();
}
}  // namespace

// Whole keys are tried before prefixes. "CarColor" is found in the first loop; "Car3" misses
// there, then matches the prefix "Car" with index "3" and returns the prefix entry. "Car" alone
// leaves no digits and gives null. The result points into the static tables and must not be freed.
const PrefsManager::KeyInfo* PrefsManager::FindKey(std::string_view key) {
    for (const KeyInfo& k : KnownKeys())
        if (key == k.key) return &k;
    for (const KeyInfo& p : KeyPrefixes()) {
        std::string_view prefix(p.key);
        if (key.starts_with(prefix) && IsPlainIndex(key.substr(prefix.size()))) return &p;
    }
    return nullptr;
}

// Holds a value at int's limits. It can help only if the sum was formed in the wider type, so
// callers must widen before they add.
int PrefsManager::Saturated(long long value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The cast on one operand makes the addition run in long long. With a 32-bit int, 2147483600 gold
// plus 100 gives 2147483700, which is stored as 2147483647; adding as int would overflow. The
// lower limit is int's minimum and not zero, so a caller that spends must check the balance first.
void PrefsManager::AddGold(int amount) {
    SetCurrentGold(Saturated(static_cast<long long>(CurrentGold()) + amount));
}

void PrefsManager::AddGems(int amount) {
    SetCurrentGems(Saturated(static_cast<long long>(CurrentGems()) + amount));
}

// Only answers the question; the setters and the Add methods do not consult it. The names must
// match the keys in DW_PREFS exactly, and any other key gives false.
bool PrefsManager::NeverNegative(std::string_view key) {
    return key == "CurrentGold" || key == "CurrentGems" || key == "TotalDistance";
}
