// The reward dispatch: one way in for every rewarded video.
#include <functional>
#include <string>

#include "ads/Data.h"
#include "app/Script.h"
#include "core/PrefsManager.h"
#include "driving/TVX_MobileButtons.h"
#include "level/LevelCompleteScript.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "menu/CarSelectionManager.h"
#include "menu/GarageManager.h"
#include "menu/MainMenuManager.h"
#include "menu/RemoveAllAdsController.h"
#include "menu/ShopManager.h"
#include "menu/StoreScipt.h"
#include "menu/UnlockAllCarsController.h"
#include "menu/UnlockAllLevelsController.h"
#include "platform/services/Analytics.h"
#include "platform/services/Events.h"
#include "platform/widgets/RewardCalendar.h"
#include "services/AppmetricaAnalytics.h"
#include "services/Firebasecall.h"
#include "tests/support/TestContext.h"

namespace {
// One rewarded placement and what its payout must leave behind. The three report names are
// separate fields because they cannot be derived from one another: code 11 sends "Car_Changed" to
// GameAnalytics, "Rewarded_Rewarded_Car_Changed" to Firebase and "Rewarded_Car_Changed" to
// AppMetrica.
struct Row {
    // The value put in Data::AdType before the dispatch runs.
    int code;
    const char* placement;
    const char* firebase;
    const char* appMetricaValue;
    // May be null, as for code 8; it is printed only for rows that set handled, so a row with
    // handled needs a name here.
    const char* handler;                      // the screen's handler, for messages
    std::function<void(GameObject*)> screen;  // makes the screen and claims its instance
    // True for codes 8, 9 and 10. For these the reports alone do not prove that a screen was
    // reached.
    bool reportsWithoutScreen;
    std::function<bool()> handled = nullptr;  // what the handler leaves behind, where it shows in the store
};

// Nothing is created here: the returned function adds the component and overwrites the instance
// when it is run. It keeps a reference to the instance, so the argument must outlive it, as the
// static members passed in Rows() do.
template <class T>
std::function<void(GameObject*)> Claim(Ref<T>& instance) {
    return [&instance](GameObject* go) { instance = go->AddComponent<T>(); };
}

// Builds the whole table anew on each call, codes 1 to 17 without a gap. Several rows claim the
// same screen, such as 2 and 3 with StoreScipt, so the code and not the screen decides which
// reward is paid. A new code needs a row here, and the out-of-range code 18 used further down has
// to move with it.
std::vector<Row> Rows() {
    return {
        {1, "MainMenuFreeGold", "Rewarded_MainMenuFreeGold", "MainMenuFreeGold",
         "MainMenuManager::FreeGoldVideoWatched", Claim(MainMenuManager::instance), false},
        {2, "StoreFreeGold", "Rewarded_StoreFreeGold", "StoreFreeGold",
         "StoreScipt::StoreFreeGoldVideoWatched", Claim(StoreScipt::instance), false},
        {3, "StoreFreeGems", "Rewarded_StoreFreeGems", "StoreFreeGems",
         "StoreScipt::StoreFreeGemsVideoWatched", Claim(StoreScipt::instance), false},
        {4, "CarSelectionFreeGems", "Rewarded_CarSelectionFreeGems", "CarSelectionFreeGems",
         "CarSelectionManager::FreeGemsVideoWatched", Claim(CarSelectionManager::instance), false},
        {5, "LevelCompleteClaim2X", "Rewarded_LevelCompleteClaim2X", "LevelCompleteClaim2X",
         "LevelCompleteScript::ClaimVideoWatched", Claim(LevelCompleteScript::instance), false},
        {6, "RepairVideo", "Rewarded_RepairVideo", "RepairVideo", "UiManager::RepairVideoWatched",
         Claim(UiManager::instance), false},
        {7, "CarSelectionFreeGold", "Rewarded_CarSelectionFreeGold", "CarSelectionFreeGold",
         "CarSelectionManager::FreeGoldVideoWatched", Claim(CarSelectionManager::instance), false},
        {8, "DailyRewardClaim2X", "Rewarded_DailyRewardClaim2X", "DailyRewardClaim2X", nullptr,
         [](GameObject* go) { go->AddComponent<RewardCalendar>(); }, true},
        {9, "CharacterCountVideo", "Rewarded_CharacterCountVideo", "CharacterCountVideo",
         "CarSelectionManager::CheckCharacterCountAfterVideo", Claim(CarSelectionManager::instance), true,
         [] { return PrefsManager::GetVideosCountToUnlockCharacter(0) == 1; }},
        {10, "TryCar", "Rewarded_TryCar", "TryCar", "CarSelectionManager::TryCar",
         Claim(CarSelectionManager::instance), true, [] { return PrefsManager::GetTryCar() == 1; }},
        {11, "Car_Changed", "Rewarded_Rewarded_Car_Changed", "Rewarded_Car_Changed",
         "LevelManager::RewardCarChange", Claim(LevelManager::instance), false},
        {12, "NosClaimed", "Rewarded_NosClaimed", "NosClaimed", "TVX_MobileButtons::RewardedNos",
         Claim(TVX_MobileButtons::instance), false},
        {13, "GarageUnlockCar", "Rewarded_GarageUnlockCar", "GarageUnlockCar", "GarageManager::UnlockCarByAd",
         Claim(GarageManager::instance), false},
        {14, "ShopItem", "Rewarded_ShopItem", "ShopItem", "ShopManager::shop", Claim(ShopManager::Instance),
         false},
        {15, "UnlockAllCars", "Rewarded_UnlockAllCars", "UnlockAllCars",
         "UnlockAllCarsController::Award_UnlockAllCars", Claim(UnlockAllCarsController::instance), false,
         [] { return PrefsManager::CarsPromoVideos() == 1; }},
        {16, "UnlockAllLevels", "Rewarded_UnlockAllLevels", "UnlockAllLevels",
         "UnlockAllLevelsController::Award_UnlockAllLevels", Claim(UnlockAllLevelsController::instance),
         false, [] { return PrefsManager::LevelsPromoVideos() == 1; }},
        {17, "RemoveAllAds", "Rewarded_RemoveAllAds", "RemoveAllAds",
         "RemoveAllAdsController::Award_RemoveAllAds", Claim(RemoveAllAdsController::instance), false,
         [] { return PrefsManager::RemoveAdPromoVideos() == 1; }},
    };
}

// Puts the three analytics services in a state where they record events, so a test can count
// exactly what one payout sends.
class DataTest : public EngineTest {
protected:
    // Also called by hand for each row of the first test, so it must work more than once within a
    // test. The closing Events::Clear() drops whatever the setup itself recorded; without it the
    // exact counts of 3 and 0 could be off.
    void SetUp() override {
        Events::Clear();
        GameAnalytics::Initialize();
        PrefsManager::SetPrivacyPolicy(1);  // the player accepted: reports go out
        auto* fb = ctx.Create("Firebase")->AddComponent<Firebasecall>();
        // Set by hand, so the tests do not depend on Firebase's own start-up having finished.
        fb->firebaseInitialized = true;
        Firebasecall::Instance = fb;
        Events::Clear();
    }
    void TearDown() override {
        GameAnalytics::Reset();
        Events::Reset();
    }
    // The three reports of a row, in the order they are sent.
    static void ExpectReports(const Row& r) {
        // The callers loop over rows, so the code has to be attached to each failure to tell which
        // row it belongs to.
        SCOPED_TRACE(r.code);
        const auto& all = Events::All();
        // Stops the helper before the indexing below could run past the end. It leaves this
        // function only; the caller's loop goes on with the next row.
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0].service, "firebase");
        EXPECT_EQ(all[0].name, r.firebase);
        EXPECT_EQ(all[1].service, "gameanalytics");
        EXPECT_EQ(all[1].kind, "ad");
        EXPECT_EQ(all[1].name, r.placement);
        // Guards the dereference on the next line, which would otherwise follow a missing
        // parameter.
        ASSERT_TRUE(all[1].Param("action"));
        EXPECT_EQ(*all[1].Param("action")->If<std::string>(), "RewardReceived");
        EXPECT_EQ(*all[1].Param("sdk")->If<std::string>(), "Rewarded_");
        EXPECT_EQ(all[2].service, "appmetrica");
        EXPECT_EQ(all[2].name, "GameData");
        // For code 10 the expected text is {"Rewarded_Placement":"TryCar"}.
        EXPECT_EQ(*all[2].Param("value")->If<std::string>(),
                  std::string("{\"Rewarded_Placement\":\"") + r.appMetricaValue + "\"}");
    }
};
}  // namespace

TEST_F(DataTest, EachCodeReachesItsScreenAndSendsItsThreeReports) {
    for (const Row& r : Rows()) {
        TestContext fresh;  // a clean scene, log and set of statics per row
        // The fixture's own setup ran before this fresh context existed, so it is repeated here
        // and paired with TearDown() at the end of the pass, while the context is still alive.
        SetUp();
        // Comes after SetUp(), whose last step empties the event list. Exactly three events are
        // expected later, so neither making the screen nor its handler may record one of its own.
        r.screen(GameObject::Create("screen"));
        Data::AdType = r.code;
        Data::RewardedAdWatched();
        // Rows that report even without their screen must show that the screen's handler ran.
        if (r.handled) {
            EXPECT_TRUE(r.handled()) << r.code << " " << r.handler;
        }
        ExpectReports(r);
        TearDown();
    }
}

// No screen is created, so the instances stay unclaimed. Every row runs in the same context, and
// the event list is emptied per row to keep the reports of codes 8, 9 and 10 from adding up.
TEST_F(DataTest, WithoutTheScreenOnlyTheCalendarAndCarSelectionCodesReport) {
    for (const Row& r : Rows()) {
        Events::Clear();
        Data::AdType = r.code;
        Data::RewardedAdWatched();
        if (r.reportsWithoutScreen) {
            ExpectReports(r);
        } else {
            EXPECT_EQ(Events::Count(), 0) << r.code;
        }
    }
}

TEST_F(DataTest, OtherCodesDoNothingAndARequestPaysOnce) {
    MainMenuManager::instance = ctx.Create("menu")->AddComponent<MainMenuManager>();
    // The neighbours of the valid range 1 to 17, and a negative value. 0 is also what AdType holds
    // after a payout. The menu exists during these calls, so the silence is not due to a missing
    // screen.
    for (int code : {0, 18, -1}) {
        Data::AdType = code;
        Data::RewardedAdWatched();
    }
    EXPECT_EQ(Events::Count(), 0);
    // Starting from zero makes the final 10000 the amount of a single payout; a second one would
    // show in the gold, in the event count and in rewardsPaid.
    PrefsManager::SetCurrentGold(0);
    Data::AdType = 1;
    Data::RewardedAdWatched();
    // A second call for the same video (a repeated listener, a late close, a script's reward) finds nothing
    // pending.
    Data::RewardedAdWatched();
    EXPECT_EQ(Data::AdType, 0);
    EXPECT_EQ(Events::Count(), 3);
    EXPECT_EQ(PrefsManager::CurrentGold(), 10000);
    EXPECT_EQ(Data::rewardsPaid, 1);
}

TEST_F(DataTest, AScriptRewardLineReachesTheDispatch) {
    TVX_MobileButtons::instance = ctx.Create("controls")->AddComponent<TVX_MobileButtons>();
    Data::AdType = 12;
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript("{\"at\": 0.5, \"reward\": true}", lines, error)) << error;
    ScriptPlayer player(lines);
    // The line is due at 0.5 s, so the frames must carry the clock past that point. The player is
    // asked before each frame and given real time, which keeps running when game time is paused.
    for (int i = 0; i < 60; ++i) {
        player.BeforeFrame(Time::realtimeAsDouble);
        ctx.Frames(1);
    }
    EXPECT_TRUE(Events::Find("firebase", "Rewarded_NosClaimed"));
}

// The last element is the value and each one before it is a key wrapped around the rest, so three
// elements give two levels. A single element becomes a bare JSON string, and an empty list gives
// empty text, not "{}". Quotes and backslashes are escaped in keys and values alike.
TEST_F(EngineTest, CustomEventJsonNestsAndEscapesItsElements) {
    struct Case {
        std::vector<std::string> data;
        const char* json;
    };
    for (const Case& c :
         {Case{{"Rewarded_Placement", "TryCar"}, R"({"Rewarded_Placement":"TryCar"})"},
          Case{{"CareerMode", "Level_4", "Complete"}, R"({"CareerMode":{"Level_4":"Complete"}})"},
          Case{{"only"}, R"("only")"}, Case{{}, ""}, Case{{"Mode\"x", "a\\b"}, R"({"Mode\"x":"a\\b"})"}})
        EXPECT_EQ(AppmetricaAnalytics::GetJsonFromParams(c.data), c.json);
}
