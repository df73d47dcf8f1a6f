/*
 * Pays out rewarded videos: a screen's numeric placement code is parked in AdType, and when the
 * video pays, RewardedAdWatched looks it up in kPlacements, calls that screen's reward and reports
 * to Firebase, GameAnalytics and AppMetrica. The pending code is static, so paying does not depend
 * on a Data component being alive. A new placement needs a row here whose code matches the one its
 * screen passes to RequestRewardedVideo.
 */
#include "ads/Data.h"

#include "ads/AdsManager.h"

#include <string>

#include "core/KeepFirst.h"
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
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/services/Analytics.h"
#include "platform/widgets/RewardCalendar.h"
#include "services/AppmetricaAnalytics.h"
#include "services/Firebasecall.h"

namespace {
const StaticReset kStatics([] { Data::ResetStatics(); });
}  // namespace

namespace {
// One row ties a code to its reward and to the three names it is reported under, which need not be
// equal.
struct Placement {
    int code;
    const char* placement;      // GameAnalytics placement
    const char* firebaseEvent;  // Firebase event name
    const char* appMetrica;     // AppMetrica "Rewarded_Placement" value
    // Runs the screen's reward; false when that screen's controller is absent.
    bool (*grant)();
    // The reports go out even when the screen is absent.
    bool reportWithoutScreen;
};

// Runs fn on the screen if it exists. True means the screen was found and called, not that its
// method gave anything.
template <class T, class Fn>
bool With(const Ref<T>& instance, Fn fn) {
    T* screen = instance.get();
    if (!screen) return false;
    fn(*screen);
    return true;
}

// Lookup is by code, not by position, so row order is free but codes must stay unique: with a
// duplicate, the later row would win. Code 0 must stay unused, as it marks that nothing is
// pending. The lambdas capture nothing, which lets them convert to the plain function pointer in
// grant.
const Placement kPlacements[] = {
    {1, "MainMenuFreeGold", "Rewarded_MainMenuFreeGold", "MainMenuFreeGold",
     [] { return With(MainMenuManager::instance, [](MainMenuManager& m) { m.FreeGoldVideoWatched(); }); },
     false},
    {2, "StoreFreeGold", "Rewarded_StoreFreeGold", "StoreFreeGold",
     [] { return With(StoreScipt::instance, [](StoreScipt& s) { s.StoreFreeGoldVideoWatched(); }); }, false},
    {3, "StoreFreeGems", "Rewarded_StoreFreeGems", "StoreFreeGems",
     [] { return With(StoreScipt::instance, [](StoreScipt& s) { s.StoreFreeGemsVideoWatched(); }); }, false},
    {4, "CarSelectionFreeGems", "Rewarded_CarSelectionFreeGems", "CarSelectionFreeGems",
     [] {
         return With(CarSelectionManager::instance, [](CarSelectionManager& c) { c.FreeGemsVideoWatched(); });
     },
     false},
    {5, "LevelCompleteClaim2X", "Rewarded_LevelCompleteClaim2X", "LevelCompleteClaim2X",
     [] {
         return With(LevelCompleteScript::instance, [](LevelCompleteScript& l) { l.ClaimVideoWatched(); });
     },
     false},
    {6, "RepairVideo", "Rewarded_RepairVideo", "RepairVideo",
     [] { return With(UiManager::instance, [](UiManager& u) { u.RepairVideoWatched(); }); }, false},
    {7, "CarSelectionFreeGold", "Rewarded_CarSelectionFreeGold", "CarSelectionFreeGold",
     [] {
         return With(CarSelectionManager::instance, [](CarSelectionManager& c) { c.FreeGoldVideoWatched(); });
     },
     false},
    {8, "DailyRewardClaim2X", "Rewarded_DailyRewardClaim2X", "DailyRewardClaim2X",
     [] {
         // The calendar is searched for when the reward arrives instead of through a shared
         // instance. With none found the grant fails, but this row is still reported.
         auto* calendar = FindObjectOfType<RewardCalendar>();
         if (!calendar) return false;
         calendar->CloseDoubled();
         return true;
     },
     true},
    {9, "CharacterCountVideo", "Rewarded_CharacterCountVideo", "CharacterCountVideo",
     [] {
         // Counts as granted as soon as the screen exists, whatever the check itself decides.
         return With(CarSelectionManager::instance,
                     [](CarSelectionManager& c) { c.CheckCharacterCountAfterVideo(); });
     },
     true},
    {10, "TryCar", "Rewarded_TryCar", "TryCar",
     [] { return With(CarSelectionManager::instance, [](CarSelectionManager& c) { c.TryCar(); }); }, true},
    {11, "Car_Changed", "Rewarded_Rewarded_Car_Changed", "Rewarded_Car_Changed",
     [] { return With(LevelManager::instance, [](LevelManager& l) { l.RewardCarChange(); }); }, false},
    {12, "NosClaimed", "Rewarded_NosClaimed", "NosClaimed",
     [] { return With(TVX_MobileButtons::instance, [](TVX_MobileButtons& b) { b.RewardedNos(); }); }, false},
    {13, "GarageUnlockCar", "Rewarded_GarageUnlockCar", "GarageUnlockCar",
     [] { return With(GarageManager::instance, [](GarageManager& g) { g.UnlockCarByAd(); }); }, false},
    {14, "ShopItem", "Rewarded_ShopItem", "ShopItem",
     [] { return With(ShopManager::Instance, [](ShopManager& s) { s.shop(); }); }, false},
    {15, "UnlockAllCars", "Rewarded_UnlockAllCars", "UnlockAllCars",
     [] {
         return With(UnlockAllCarsController::instance,
                     [](UnlockAllCarsController& c) { c.Award_UnlockAllCars(); });
     },
     false},
    {16, "UnlockAllLevels", "Rewarded_UnlockAllLevels", "UnlockAllLevels",
     [] {
         return With(UnlockAllLevelsController::instance,
                     [](UnlockAllLevelsController& c) { c.Award_UnlockAllLevels(); });
     },
     false},
    {17, "RemoveAllAds", "Rewarded_RemoveAllAds", "RemoveAllAds",
     [] {
         return With(RemoveAllAdsController::instance,
                     [](RemoveAllAdsController& c) { c.Award_RemoveAllAds(); });
     },
     false},
};
}  // namespace

void Data::Awake() {
    if (!KeepFirst(instance, this)) return;
}

void Data::RequestRewardedVideo(int placement) {
    // Stored before the advert is asked for, so the code is in place however soon the reward
    // returns. A newer request replaces an unpaid one.
    AdType = placement;
    if (auto* ads = AdsManager::Insatance.get()) ads->ShowRewardedAd();
}

void Data::RewardedAdWatched() {
    // Whatever else reports the same video later (a second listener, a late
    // close, a script's reward) finds nothing pending.
    const int code = AdType;
    // Cleared before the grant runs, so a reward method that requests another video keeps its new
    // code.
    AdType = 0;
    const Placement* row = nullptr;
    for (const auto& p : kPlacements)
        if (p.code == code) row = &p;
    if (!row) return;  // codes without a row grant nothing here
    bool granted = row->grant();
    if (granted) ++rewardsPaid;
    // Code 8 without a calendar leaves rewardsPaid unchanged but still sends the reports, while
    // code 2 without its store screen stops here and sends none.
    if (!granted && !row->reportWithoutScreen) return;
    // Firebasecall may be absent; the other two reports go out regardless.
    if (auto* firebase = Firebasecall::Instance.get()) firebase->Event(row->firebaseEvent);
    GameAnalytics::NewAdEvent(GAAdAction::RewardReceived, GAAdType::RewardedVideo, "Rewarded_",
                              row->placement);
    AppmetricaAnalytics::ReportCustomEvent(AppmetricaAnalytics::AnalyticsType::GameData,
                                           {"Rewarded_Placement", row->appMetrica});
}
