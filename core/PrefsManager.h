#pragma once
// The player's progress and settings, kept in the persistent key-value store.
// Every read goes to the store with its fixed default; every write goes to the
// store at once, but for the odometer (TotalDistance), which is written every
// frame and saved with a moment's delay (Prefs::Write::Soon). Nothing is
// cached here and no value is clamped.
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyValueStore.h"

class PrefsManager {
public:
    // Stored game-mode names; compared case-sensitively everywhere.
    inline static const std::string CareerMode = "CareerMode";
    inline static const std::string DemolitionMode = "DemolitionMode";
    inline static const std::string OpenWorld = "OpenWorldMode";
    inline static const std::string ArenaMode = "ArenaMode";
    // What GetGameMode() reads before any mode was chosen.
    inline static const std::string DefaultGameMode = "free";

    static int CurrentGold();
    static void SetCurrentGold(int value);
    // Adds to the balance (a negative amount spends); held at int's limits
    // rather than wrapping, as every counter here is (Saturated).
    static void AddGold(int amount);
    static void AddGems(int amount);
    static int Saturated(long long value);
    // Balances and distances, never below zero: `prefs set` refuses less.
    static bool NeverNegative(std::string_view key);
    static int CurrentGems();
    static void SetCurrentGems(int value);
    static int CurrentLevel();
    static void SetCurrentLevel(int value);
    static float SoundPref();
    static void SetSoundPref(float value);
    static int DemolitionModeUnlocked();
    static void SetDemolitionModeUnlocked(int value);
    static int FirstTimeGame();
    static void SetFirstTimeGame(int value);
    static int ComeForSelection();
    static void SetComeForSelection(int value);
    // 0 not asked yet, 1 accepted, 2 declined.
    static int PrivacyPolicy();
    static void SetPrivacyPolicy(int value);
    static int Controls();
    static void SetControls(int value);
    static int CPMissionUnlock_();
    static void SetCPMissionUnlock_(int value);
    static int HuntingMissionUnlock();
    static void SetHuntingMissionUnlock(int value);
    static int ContainerLevels();
    static void SetContainerLevels(int value);
    static int Nos();
    static void SetNos(int value);
    static float TotalDistance_();
    static void SetTotalDistance_(float value);
    static int NextTarget_();
    static void SetNextTarget_(int value);
    static int AllCarsUnlock_();
    static void SetAllCarsUnlock_(int value);
    static int GameQuality();
    static void SetGameQuality(int value);
    static int CareerUnlockedLevel();
    static void SetCareerUnlockedLevel(int value);
    static int DemolitionUnlockLevel();
    static void SetDemolitionUnlockLevel(int value);
    static int OpenWorldUnlockLevel();
    static void SetOpenWorldUnlockLevel(int value);
    static int OWDemolitionUnlockLevel();
    static void SetOWDemolitionUnlockLevel(int value);
    static int OWCareerUnlockedLevel();
    static void SetOWCareerUnlockedLevel(int value);
    static int SelectedPlayer();
    static void SetSelectedPlayer(int value);
    static int CameraValuePref();
    static void SetCameraValuePref(int value);
    static int LastUnlockedCar();
    static void SetLastUnlockedCar(int value);
    static int GameStartABTesting();
    static void SetGameStartABTesting(int value);
    static int fromOpenWorld();
    static void SetFromOpenWorld(int value);
    // 1 once the attribution network named the primary ad network's campaigns.
    static int IsApplovinCampaign();
    static void SetIsApplovinCampaign(int value);
    // 1 once the player has had the adverts removed: only the videos they ask for show.
    static int RemoveAds();
    static void SetRemoveAds(int value);
    // Written 1 when the first-ever interstitial of a panel was skipped; its presence is what counts.
    static int SingleSkip();
    static void SetSingleSkip(int value);
    static bool HasSingleSkip();

    static std::string GetGameMode();
    static void SetGameMode(std::string_view gamemode);

    // Car ownership: the stored flag, 0 when missing (the menus treat car 0 as
    // owned without asking).
    static int GetPlayerState(int playerNumber);
    // Marks the car owned and makes it the last unlocked car.
    static void SetPlayerState(int playerNumber);
    // Owns cars 1 .. totalVehicle - 1; car 0's key is left alone.
    static void UnLockAllVehicle(int totalVehicle);

    static int GetVideosCountToUnlockCharacter(int characterNo);
    static void SetVideosCountToUnlockCharacter(int characterNo, int count);
    static int GetTryCarNo();
    static void SetTryCarNo(int PlayerVal);
    static int GetTryCar();
    static void SetTryCar(int PlayerVal);
    // "SetNetwork": the install's attribution network, once it is known.
    static std::string AttributionNetwork();
    static void SetAttributionNetwork(std::string_view network);
    static bool HasAttributionNetwork();

    // The garage's, paint screen's and shop's own keys. Their screens write
    // them as they stand; they live here so that `prefs` knows their types.
    // "SelectedCar": the car the garage shows (written on every change).
    static int GarageSelectedCar();
    static void SetGarageSelectedCar(int value);
    // "LastUsedCar": the car the garage last started with.
    static int LastUsedCar();
    static void SetLastUsedCar(int value);
    // The garage camera's pitch ("XAIX") and yaw ("YAIX"), `fallback` when never stored.
    static float GarageXAIX(float fallback);
    static void SetGarageXAIX(float value);
    static float GarageYAIX(float fallback);
    static void SetGarageYAIX(float value);
    // "DISTANCE": stored and restored, never the orbit's radius.
    static float GarageDistance();
    static void SetGarageDistance(float value);
    // "Car" + n: 1 when the garage unlocked car n (kept beside "player" + n).
    static int GarageCarState(int carNumber);
    static void SetGarageCarState(int carNumber, int value);
    // Paint: the body and decal colours as stored text (empty when never
    // stored), the decal pattern, the body finish and the car the paint
    // belongs to (-1: none).
    static std::string CarColor();
    static void SetCarColor(std::string_view encoded);
    static bool HasCarColor();
    static std::string DecalColor();
    static void SetDecalColor(std::string_view encoded);
    static bool HasDecalColor();
    static int DecalID();
    static void SetDecalID(int value);
    static int PaintFinish();
    static void SetPaintFinish(int value);
    static int PaintedCar();
    static void SetPaintedCar(int value);
    // The shop: the item selected last, and "ADD" + k, the adverts counted for item k.
    static int ShopCase();
    static void SetShopCase(int value);
    static int ShopAdds(int item);
    static void SetShopAdds(int item, int value);

    // The video promotions' used flags and video counters, as their
    // controllers write them ("PromoUsed", "totalpromoVidsWatched", ...).
    static int CarsPromoUsed();
    static void SetCarsPromoUsed(int value);
    static int CarsPromoVideos();
    static void SetCarsPromoVideos(int value);
    static int LevelsPromoUsed();
    static void SetLevelsPromoUsed(int value);
    static int LevelsPromoVideos();
    static void SetLevelsPromoVideos(int value);
    static int RemoveAdPromoUsed();
    static void SetRemoveAdPromoUsed(int value);
    static int RemoveAdPromoVideos();
    static void SetRemoveAdPromoVideos(int value);
    // Read by the achievement flags; nothing in the game writes them yet.
    static int TotalMission();
    static void SetTotalMission(int value);
    static int MissionPresidentExcort();
    static void SetMissionPresidentExcort(int value);
    static int MissionCarChase();
    static void SetMissionCarChase(int value);
    static int TotalCoins();
    static void SetTotalCoins(int value);
    // "claim" + N: 1 once milestone N's reward was claimed.
    static int MilestoneClaimed(int milestone);
    static void SetMilestoneClaimed(int milestone, int value);
    // "Achievement" + i: 0 locked, 1 claimable, 2 claimed.
    static int AchievementState(int index);
    static void SetAchievementState(int index, int value);
    // "RateUsShown": its presence is what counts.
    static int RateUsShown();
    static void SetRateUsShown(int value);
    static bool HasRateUsShown();

    // Per-car keys: the prefix and the index in plain decimal ("player12").
    static std::string PlayerKey(int playerNumber);
    static std::string VideoCountKey(int characterNo);
    static std::string GarageCarKey(int carNumber);
    static std::string ShopAddsKey(int item);
    static std::string ClaimKey(int milestone);
    static std::string AchievementKey(int index);

    // A key this class owns, its type and its default (the unused defaults are
    // 0 and ""). For the per-car keys `key` is the prefix.
    struct KeyInfo {
        const char* key;
        StoreType type;
        int intDefault;
        float floatDefault;
        const char* stringDefault;
    };
    // Every fixed key, in the order of the accessors above.
    static const std::vector<KeyInfo>& KnownKeys();
    // The numbered key prefixes ("player", "videoCount", "Car", "ADD", "claim", "Achievement").
    static const std::vector<KeyInfo>& KeyPrefixes();
    // The entry for a fixed key, or the prefix entry for a numbered key such
    // as "player<n>" (n a plain decimal int: digits only, no leading zeros);
    // null for any other key.
    static const KeyInfo* FindKey(std::string_view key);
};
