// The progress store: keys, types and defaults, car ownership, mode names.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/Constant.h"
#include "core/PrefsManager.h"
#include "level/CoinPickup.h"
#include "menu/LevelLockingCheck.h"
#include "platform/GameObject.h"
#include "tests/support/TestContext.h"

namespace {

// Checks the progress store from both sides: through the typed accessors of `PrefsManager` and
// through the raw entries in `ctx.store()`. Each row ties a stored key to its getter, its setter
// and the value read on a fresh install. The tests walk these tables to prove defaults, separate
// keys and the key catalogue, and then cover per-car keys, mode names and limits. Because the
// tables are written by hand, a renamed key or changed default in the code shows up as a failure.
// A new plain key needs a row here as well.
struct IntPref {
    const char* key;
    int (*get)();
    void (*set)(int);
    int fresh;
};

// Written out by hand from the table of stored values, not from the code.
const std::vector<IntPref> kIntPrefs = {
    {"CurrentGold", PrefsManager::CurrentGold, PrefsManager::SetCurrentGold, 0},
    {"CurrentGems", PrefsManager::CurrentGems, PrefsManager::SetCurrentGems, 0},
    {"CurrentLevel", PrefsManager::CurrentLevel, PrefsManager::SetCurrentLevel, 0},
    {"DemolitionModeUnlock", PrefsManager::DemolitionModeUnlocked, PrefsManager::SetDemolitionModeUnlocked,
     0},
    {"FirstTimeGame", PrefsManager::FirstTimeGame, PrefsManager::SetFirstTimeGame, 0},
    {"ComeForSelection", PrefsManager::ComeForSelection, PrefsManager::SetComeForSelection, 0},
    {"policy", PrefsManager::PrivacyPolicy, PrefsManager::SetPrivacyPolicy, 0},
    {"Controls", PrefsManager::Controls, PrefsManager::SetControls, 0},
    {"CPMissionUnlock", PrefsManager::CPMissionUnlock_, PrefsManager::SetCPMissionUnlock_, 0},
    {"HuntingMission", PrefsManager::HuntingMissionUnlock, PrefsManager::SetHuntingMissionUnlock, 1},
    {"ContainerMission", PrefsManager::ContainerLevels, PrefsManager::SetContainerLevels, 0},
    {"RewardedNos", PrefsManager::Nos, PrefsManager::SetNos, 5},
    {"NextTarget", PrefsManager::NextTarget_, PrefsManager::SetNextTarget_, 0},
    {"AllCarsUnlock", PrefsManager::AllCarsUnlock_, PrefsManager::SetAllCarsUnlock_, 0},
    {"Quality", PrefsManager::GameQuality, PrefsManager::SetGameQuality, 2},
    {"CareerUnlockedLevel", PrefsManager::CareerUnlockedLevel, PrefsManager::SetCareerUnlockedLevel, 1},
    {"DemolitionUnlockedLevel", PrefsManager::DemolitionUnlockLevel, PrefsManager::SetDemolitionUnlockLevel,
     1},
    {"OpenWorldUnlockedLevel", PrefsManager::OpenWorldUnlockLevel, PrefsManager::SetOpenWorldUnlockLevel, 0},
    {"OWDemolitionUnlockedLevel", PrefsManager::OWDemolitionUnlockLevel,
     PrefsManager::SetOWDemolitionUnlockLevel, 0},
    {"OWCareerUnlockedLevel", PrefsManager::OWCareerUnlockedLevel, PrefsManager::SetOWCareerUnlockedLevel, 0},
    {"SelectedPlayer", PrefsManager::SelectedPlayer, PrefsManager::SetSelectedPlayer, 0},
    {"CameraValuePref", PrefsManager::CameraValuePref, PrefsManager::SetCameraValuePref, 0},
    {"LastCarUnlock", PrefsManager::LastUnlockedCar, PrefsManager::SetLastUnlockedCar, 0},
    {"FreeModeABTesting", PrefsManager::GameStartABTesting, PrefsManager::SetGameStartABTesting, 0},
    {"FromOpenWorld", PrefsManager::fromOpenWorld, PrefsManager::SetFromOpenWorld, 0},
    {"TryCarNo", PrefsManager::GetTryCarNo, PrefsManager::SetTryCarNo, 0},
    {"TryCar", PrefsManager::GetTryCar, PrefsManager::SetTryCar, 0},
    {"IsApplovinCampaign", PrefsManager::IsApplovinCampaign, PrefsManager::SetIsApplovinCampaign, 0},
    {"RemoveAds", PrefsManager::RemoveAds, PrefsManager::SetRemoveAds, 0},
    {"SingleSkip", PrefsManager::SingleSkip, PrefsManager::SetSingleSkip, 0},
    // The garage's, the paint screen's and the shop's.
    {"SelectedCar", PrefsManager::GarageSelectedCar, PrefsManager::SetGarageSelectedCar, 0},
    {"LastUsedCar", PrefsManager::LastUsedCar, PrefsManager::SetLastUsedCar, 0},
    {"DecalID", PrefsManager::DecalID, PrefsManager::SetDecalID, 0},
    {"PaintFinish", PrefsManager::PaintFinish, PrefsManager::SetPaintFinish, 0},
    {"PaintedCar", PrefsManager::PaintedCar, PrefsManager::SetPaintedCar, -1},
    {"ShopCase", PrefsManager::ShopCase, PrefsManager::SetShopCase, 0},
    // The promotions', the achievements' and the rate-us prompt's.
    {"PromoUsed", PrefsManager::CarsPromoUsed, PrefsManager::SetCarsPromoUsed, 0},
    {"totalpromoVidsWatched", PrefsManager::CarsPromoVideos, PrefsManager::SetCarsPromoVideos, 0},
    {"LevelsPromoUsed", PrefsManager::LevelsPromoUsed, PrefsManager::SetLevelsPromoUsed, 0},
    {"totalpromoVidsWatchedLevels", PrefsManager::LevelsPromoVideos, PrefsManager::SetLevelsPromoVideos, 0},
    {"RemoveAdPromoUsed", PrefsManager::RemoveAdPromoUsed, PrefsManager::SetRemoveAdPromoUsed, 0},
    {"totalpromoVidsWatchedRemoveAd", PrefsManager::RemoveAdPromoVideos, PrefsManager::SetRemoveAdPromoVideos,
     0},
    {"TotalMission", PrefsManager::TotalMission, PrefsManager::SetTotalMission, 0},
    {"MissionPresidentExcort", PrefsManager::MissionPresidentExcort, PrefsManager::SetMissionPresidentExcort,
     0},
    {"MissionCarChase", PrefsManager::MissionCarChase, PrefsManager::SetMissionCarChase, 0},
    {"TotalCoins", PrefsManager::TotalCoins, PrefsManager::SetTotalCoins, 0},
    {"RateUsShown", PrefsManager::RateUsShown, PrefsManager::SetRateUsShown, 0},
};

// The float counterpart of the integer rows, kept apart because the accessors have other
// signatures and the store records the type of each entry.
struct FloatPref {
    const char* key;
    float (*get)();
    void (*set)(float);
    float fresh;
};

const std::vector<FloatPref> kFloatPrefs = {
    {"Sound", PrefsManager::SoundPref, PrefsManager::SetSoundPref, 1.0f},
    {"TotalDistance", PrefsManager::TotalDistance_, PrefsManager::SetTotalDistance_, 0.0f},
    {"DISTANCE", PrefsManager::GarageDistance, PrefsManager::SetGarageDistance, 6.5f},
};

class PrefsManagerTest : public EngineTest {};

// Runs on an empty store, so each getter has to supply its default by itself. The final check on
// the store makes sure that no getter saves the default it returns.
TEST_F(PrefsManagerTest, FreshInstallReadsEveryDefault) {
    for (const IntPref& p : kIntPrefs) EXPECT_EQ(p.get(), p.fresh) << p.key;
    for (const FloatPref& p : kFloatPrefs) EXPECT_EQ(p.get(), p.fresh) << p.key;
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");
    // Per-car values have no rows in the tables, so they are read here for a range of car indices.
    for (int car = 0; car < 25; ++car) {
        EXPECT_EQ(PrefsManager::GetPlayerState(car), 0) << car;
        EXPECT_EQ(PrefsManager::GetVideosCountToUnlockCharacter(car), 0) << car;
        EXPECT_EQ(PrefsManager::GarageCarState(car), 0) << car;
        EXPECT_EQ(PrefsManager::ShopAdds(car), 0) << car;
    }
    EXPECT_FALSE(PrefsManager::HasCarColor());
    EXPECT_FALSE(PrefsManager::HasDecalColor());
    // Reading writes nothing.
    EXPECT_TRUE(ctx.store().All().empty());
}

TEST_F(PrefsManagerTest, EachWriteGoesToItsOwnKeyUnchanged) {
    // Distinct values, out-of-range ones included: nothing clamps or wraps.
    int value = -3;
    // The first pass writes -3, 997, 1997 and so on, and reads the raw entry back by the key in
    // the table. That catches a setter that uses a wrong key or type.
    for (const IntPref& p : kIntPrefs) {
        p.set(value);
        auto stored = ctx.store().Get(p.key);
        ASSERT_TRUE(stored.has_value()) << p.key;
        EXPECT_EQ(stored->type, StoreType::Int) << p.key;
        EXPECT_EQ(stored->i, value) << p.key;
        value += 1000;
    }
    // The second pass starts once everything is written. If two settings shared a key, the later
    // write would have replaced the earlier value and the getter would return the wrong number.
    value = -3;
    for (const IntPref& p : kIntPrefs) {
        EXPECT_EQ(p.get(), value) << p.key;
        value += 1000;
    }
    for (const FloatPref& p : kFloatPrefs) {
        p.set(1234.5f);
        // The odometer is written a moment later, with whatever else waits.
        if (std::string(p.key) == "TotalDistance") {
            // The getter already sees the new distance while the store has no entry for it, so
            // code that reads the raw store must commit first.
            EXPECT_FALSE(ctx.store().Get(p.key).has_value()) << "written at once";
            EXPECT_EQ(p.get(), 1234.5f) << "but read back at once";
            // Writes out what is waiting; without it the checks on the stored entry below would
            // find nothing for this key.
            Prefs::Commit();
        }
        auto stored = ctx.store().Get(p.key);
        ASSERT_TRUE(stored.has_value()) << p.key;
        EXPECT_EQ(stored->type, StoreType::Float) << p.key;
        EXPECT_EQ(stored->f, 1234.5f) << p.key;
        EXPECT_EQ(p.get(), 1234.5f) << p.key;
    }
    // One entry per row and no more: a setter that also wrote some other key would make the store
    // larger than the tables.
    EXPECT_EQ(ctx.store().All().size(), kIntPrefs.size() + kFloatPrefs.size());
}

TEST_F(PrefsManagerTest, SetPlayerStateOwnsTheCarAndRemembersIt) {
    // The setter takes just the car's index; there is no way to pass a state. It stores 1 under
    // the car's key and also records the car as the last one unlocked.
    PrefsManager::SetPlayerState(7);
    EXPECT_EQ(PrefsManager::GetPlayerState(7), 1);
    EXPECT_EQ(PrefsManager::LastUnlockedCar(), 7);
    EXPECT_EQ(ctx.store().Get("player7")->i, 1);
    EXPECT_EQ(PrefsManager::GetPlayerState(6), 0);
    // The index goes into the key without padding, so a zero-padded key must not appear.
    EXPECT_FALSE(ctx.store().Get("player07").has_value());
}

TEST_F(PrefsManagerTest, UnLockAllVehicleOwnsCarsAfterTheFirst) {
    ctx.store().Set("player0", StoreValue::Int(5));  // car 0's key keeps whatever it held
    // The argument is a number of cars, not an index: 20 covers cars 1 to 19, and a key for car 20
    // must not appear.
    PrefsManager::UnLockAllVehicle(20);
    for (int car = 1; car <= 19; ++car) EXPECT_EQ(PrefsManager::GetPlayerState(car), 1) << car;
    EXPECT_FALSE(ctx.store().Get("player20").has_value());
    EXPECT_EQ(ctx.store().Get("player0")->i, 5);
    // The last index written is the one remembered, so 20 cars leave 19 here.
    EXPECT_EQ(PrefsManager::LastUnlockedCar(), 19);
    EXPECT_EQ(ctx.log().Count("Call Unlock All vehicle"), 1);
}

TEST_F(PrefsManagerTest, UnLockAllVehicleOfOneCarWritesNoCarKey) {
    // Starts from 4 because an unset value reads as 0 too; the 0 checked below then proves that it
    // was written.
    PrefsManager::SetLastUnlockedCar(4);
    PrefsManager::UnLockAllVehicle(1);
    EXPECT_EQ(PrefsManager::LastUnlockedCar(), 0);
    // `rfind` with position 0 can match at the very start alone, so this asks whether a key begins
    // with the prefix, whatever index follows.
    for (const auto& [key, value] : ctx.store().All()) EXPECT_NE(key.rfind("player", 0), 0u) << key;
    EXPECT_TRUE(ctx.log().Contains("Call Unlock All vehicle"));
}

TEST_F(PrefsManagerTest, PerCarKeysArePrefixAndPlainIndex) {
    PrefsManager::SetPlayerState(12);
    PrefsManager::SetVideosCountToUnlockCharacter(12, 3);
    // Index 0 is an ordinary index for the video counter and gets its own key.
    PrefsManager::SetVideosCountToUnlockCharacter(0, 1);
    EXPECT_EQ(ctx.store().Get("player12")->i, 1);
    EXPECT_EQ(ctx.store().Get("videoCount12")->i, 3);
    EXPECT_EQ(ctx.store().Get("videoCount0")->i, 1);
    EXPECT_EQ(PrefsManager::GetVideosCountToUnlockCharacter(12), 3);
    // Car 1 still reads 0 although `videoCount12` begins with the text of its key, so keys are
    // matched whole.
    EXPECT_EQ(PrefsManager::GetVideosCountToUnlockCharacter(1), 0);
}

TEST_F(PrefsManagerTest, ModeNamesAreStoredVerbatimAndCompareCaseSensitively) {
    // These names are saved to the store as they are, so changing one would leave saved games with
    // a mode that no longer compares equal.
    EXPECT_EQ(PrefsManager::CareerMode, "CareerMode");
    EXPECT_EQ(PrefsManager::DemolitionMode, "DemolitionMode");
    EXPECT_EQ(PrefsManager::OpenWorld, "OpenWorldMode");
    EXPECT_EQ(PrefsManager::ArenaMode, "ArenaMode");
    EXPECT_EQ(Constant::CheckPointMode, "CheckPointMode");
    EXPECT_EQ(Constant::OWCareerMode, "OpenWorldCareer");
    EXPECT_EQ(Constant::OWDemolish, "OpenWorldDemolish");

    PrefsManager::SetGameMode("ArenaMode");
    EXPECT_EQ(PrefsManager::GetGameMode(), PrefsManager::ArenaMode);
    EXPECT_EQ(ctx.store().Get("GameMode")->s, "ArenaMode");

    // An unknown spelling is accepted and returned unchanged. It equals none of the mode names, so
    // code that compares modes would take it for none of them.
    PrefsManager::SetGameMode("careermode");
    EXPECT_EQ(PrefsManager::GetGameMode(), "careermode");
    for (const std::string& mode : {PrefsManager::CareerMode, PrefsManager::DemolitionMode,
                                    PrefsManager::OpenWorld, PrefsManager::ArenaMode})
        EXPECT_NE(PrefsManager::GetGameMode(), mode);
}

TEST_F(PrefsManagerTest, KnownKeysMatchTheAccessors) {
    // The catalogue describes each key's type and default separately from the accessors, so the
    // two could drift apart. The size check fails when a key is added to it without a matching row
    // in the tables.
    const auto& known = PrefsManager::KnownKeys();
    // And the two texts, the garage camera's two angles and the two colours.
    EXPECT_EQ(known.size(), kIntPrefs.size() + kFloatPrefs.size() + 6);
    for (const IntPref& p : kIntPrefs) {
        const PrefsManager::KeyInfo* k = PrefsManager::FindKey(p.key);
        ASSERT_NE(k, nullptr) << p.key;
        EXPECT_STREQ(k->key, p.key);
        EXPECT_EQ(k->type, StoreType::Int) << p.key;
        // The catalogue's default must equal the value the getter returned on an empty store,
        // since both are checked against the same row.
        EXPECT_EQ(k->intDefault, p.fresh) << p.key;
    }
    for (const FloatPref& p : kFloatPrefs) {
        const PrefsManager::KeyInfo* k = PrefsManager::FindKey(p.key);
        ASSERT_NE(k, nullptr) << p.key;
        EXPECT_EQ(k->type, StoreType::Float) << p.key;
        EXPECT_EQ(k->floatDefault, p.fresh) << p.key;
    }
    const PrefsManager::KeyInfo* mode = PrefsManager::FindKey("GameMode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->type, StoreType::String);
    EXPECT_STREQ(mode->stringDefault, "free");
    // These entries are stored as text, the two colours included, and their catalogue default is
    // the empty string.
    for (const char* text : {"SetNetwork", "CarColor", "DecalColor"}) {
        const PrefsManager::KeyInfo* k = PrefsManager::FindKey(text);
        ASSERT_NE(k, nullptr) << text;
        EXPECT_EQ(k->type, StoreType::String) << text;
        EXPECT_STREQ(k->stringDefault, "") << text;
    }
    // Only the type is checked for the angles, as their default is passed in by whoever reads
    // them.
    for (const char* angle : {"XAIX", "YAIX"}) {
        const PrefsManager::KeyInfo* k = PrefsManager::FindKey(angle);
        ASSERT_NE(k, nullptr) << angle;
        EXPECT_EQ(k->type, StoreType::Float) << angle;
    }
    // The camera's angles read with the caller's own default.
    EXPECT_EQ(PrefsManager::GarageXAIX(12), 12);
    PrefsManager::SetGarageYAIX(-38);
    // Once a value is stored, the default passed in no longer counts: the 12 is ignored and -38
    // comes back.
    EXPECT_EQ(PrefsManager::GarageYAIX(12), -38);
}

// Keys with an index are not listed one by one; they are recognised as a known prefix followed by
// a number. The number must be written the way the setters write it, so signs, spaces, leading
// zeros and trailing letters are refused, and so is a bare prefix. The largest index is
// 2147483647, and one more no longer fits an int. Letter case matters as well.
TEST_F(PrefsManagerTest, FindKeyRecognisesPerCarKeysOnlyInPlainDecimal) {
    struct Case {
        const char* key;
        const char* prefix;  // null: not a key of ours
    };
    const Case cases[] = {
        {"player0", "player"},
        {"player12", "player"},
        {"videoCount7", "videoCount"},
        {"Car4", "Car"},
        {"ADD7", "ADD"},
        {"claim4", "claim"},
        {"Achievement0", "Achievement"},
        {"Claim4", nullptr},
        {"Car04", nullptr},
        {"add3", nullptr},
        {"player2147483647", "player"},
        {"player", nullptr},
        {"player07", nullptr},
        {"player-1", nullptr},
        {"player1a", nullptr},
        {"player 1", nullptr},
        {"player2147483648", nullptr},
        {"Player1", nullptr},
        {"videocount1", nullptr},
        {"sound", nullptr},
        {"CurrentGold ", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const PrefsManager::KeyInfo* k = PrefsManager::FindKey(c.key);
        if (!c.prefix) {
            // The key is expected to be unknown, so the loop moves on before the checks below,
            // which need a non-null entry.
            EXPECT_EQ(k, nullptr) << c.key;
            continue;
        }
        ASSERT_NE(k, nullptr) << c.key;
        // The entry found is that of the whole family: looking up `player12` returns the key
        // `player`, without the index.
        EXPECT_STREQ(k->key, c.prefix) << c.key;
        EXPECT_EQ(k->type, StoreType::Int) << c.key;
        EXPECT_EQ(k->intDefault, 0) << c.key;
    }
}

}  // namespace

// Balances and counters stored at their limit stay there: what pays, spends
// or counts on holds at int's limits instead of wrapping round.
TEST_F(PrefsManagerTest, BalancesAndCountersHoldAtTheirLimits) {
    // Being `constexpr`, the two limits can be used inside the lambdas below although these
    // capture nothing.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        // Puts the stored value at or near its limit and then runs the step that would push it
        // over. `read` fetches the result afterwards.
        std::function<void()> act;
        std::function<int()> read;
        int expected;
    };
    const Case cases[] = {
        {"gold paid at the top",
         [] {
             PrefsManager::SetCurrentGold(kMax);
             PrefsManager::AddGold(5000);
         },
         PrefsManager::CurrentGold, kMax},
        {"gems paid at the top",
         [] {
             // Starts one below the limit, so 50 more would overshoot by 49. The sum has to stop
             // at the limit and must neither wrap nor be dropped.
             PrefsManager::SetCurrentGems(kMax - 1);
             PrefsManager::AddGems(50);
         },
         PrefsManager::CurrentGems, kMax},
        {"gold spent at the bottom",
         [] {
             PrefsManager::SetCurrentGold(kMin + 10);
             // Spending is a negative payment. Ten above the lowest int, taking 100 away would
             // pass it by 90, so the balance stops at the minimum.
             PrefsManager::AddGold(-100);
         },
         PrefsManager::CurrentGold, kMin},
        {"a coin picked up at the top",
         [] {
             // The balance is already full, so whatever a coin is worth, adding it would overflow.
             PrefsManager::SetCurrentGold(kMax);
             GameObject::Create("CoinAnim")->AddComponent<CoinPickup>()->StartAnim(nullptr);
         },
         PrefsManager::CurrentGold, kMax},
        {"a level button over a counter at the top",
         [] {
             PrefsManager::SetGameMode(PrefsManager::CareerMode);
             // The counter stands at the largest int, so a step that computes the level after it
             // would wrap to a negative number.
             PrefsManager::SetCareerUnlockedLevel(kMax);
             auto* go = GameObject::Create("Level30");
             // Components on an inactive object do not wake up, which leaves time to set `ID`
             // first. Activating the object then starts the button with the right level number.
             go->SetActive(false);
             go->AddComponent<LevelLockingCheck>()->ID = 30;
             go->SetActive(true);
         },
         PrefsManager::CareerUnlockedLevel, kMax},
    };
    // The cases run one after another on the same store. Each sets its own starting value first,
    // so their order does not matter.
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(c.read(), c.expected) << c.what;
    }
}
