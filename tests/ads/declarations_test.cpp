// Construction defaults of the advert, remote-configuration and analytics
// classes, and the reset of their statics.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "ads/AdMob_InterstitialHandler.h"
#include "ads/AdMob_RewardedInderstitialHandler.h"
#include "ads/AdMob_RewardedVideoHandler.h"
#include "ads/AdsManager.h"
#include "ads/AdsMediatorManagerQN.h"
#include "ads/Adscaller_PF.h"
#include "ads/AppOpenAdLauncher.h"
#include "ads/AppOpenAdManager.h"
#include "ads/Data.h"
#include "ads/checkInternet.h"
#include "platform/Engine.h"
#include "services/AdjustCustomEvent.h"
#include "services/AppmetricaAnalytics.h"
#include "services/Firebasecall.h"

#include "tests/support/FieldTable.h"

namespace {

using namespace fields;

// Reads the objects straight after construction: they are plain locals, not components added to a
// scene object, so no scene start-up has touched them. Expected values are written as text, which
// lets numbers, flags, strings, pointers and containers share one table. Changing a default in a
// class means changing its row here too.
TEST(AdsDeclarations, FieldsStartAtTheirConstructionValues) {
    // A const object without an initialiser also makes the compiler object to a class that has no
    // default constructor of its own and leaves a plain member without a starting value.
    const AdsManager ads;
    const AdsMediatorManagerQN mediator;
    const AdMob_InterstitialHandler inter;
    const AdMob_RewardedVideoHandler rewarded;
    const AdMob_RewardedInderstitialHandler rewardedInter;
    const AppOpenAdManager appOpen;
    // Its manager pointer is expected to be null, so constructing a launcher does not yet tie it
    // to the shared AppOpenAdManager.
    const AppOpenAdLauncher launcher;
    const Adscaller_PF caller;
    // CurrentConnection is expected to be 0 while NotConnected is 1: a new object does not claim
    // that the connection is missing before anything has looked.
    const checkInternet internet;
    // Two fields describe the state before start-up, and they must agree: firebaseInitialized is
    // false and dependencyStatus is UnavailableOther, so new code cannot take Firebase for ready.
    const Firebasecall firebase;
    using Format = AppmetricaAnalytics::AdFormat;
    using Kind = AppmetricaAnalytics::AnalyticsType;
    // Besides fields, the table pins the numbers behind several enumerators, so inserting or
    // reordering one shows up as a failure. The numbers also explain a default: LoadingStatus
    // starts at 1, which is none of Loaded (0), Loading (2) and NoInventry (3). Among the flags
    // listed, isShowAd is the one that starts true. The dependencyStatus row shows the result of a
    // comparison, so its "true" means the status matches, not that the dependencies are available.
    const std::vector<DefaultRow> rows = {
        {"AdsManager.MaxSdkKey", Show(ads.MaxSdkKey), "\"\""},
        {"AdsManager.BannerAdUnitId", Show(ads.BannerAdUnitId), "\"ENTER_BANNER_AD_UNIT_ID_HERE\""},
        {"AdsManager.MRecAdUnitId", Show(ads.MRecAdUnitId), "\"ENTER_MREC_AD_UNIT_ID_HERE\""},
        {"AdsManager.TimeDuration", Show(ads.TimeDuration), "0"},
        {"AdsManager.interstitialRetryAttempt", Show(ads.interstitialRetryAttempt), "0"},
        {"AdsManager.rewardedRetryAttempt", Show(ads.rewardedRetryAttempt), "0"},
        {"AdsManager.RewardedGiven", Show(ads.RewardedGiven), "false"},
        {"AdsManager.isShowAd", Show(ads.isShowAd), "true"},
        {"AdsMediatorManagerQN.CurrentInterId", Show(mediator.CurrentInterId), "0"},
        {"AdsMediatorManagerQN.interHandlers", Show(mediator.interHandlers), "size 0"},
        {"AdsMediatorManagerQN.priorityStr", Show(mediator.priorityStr), "\"\""},
        {"AdMob_InterstitialHandler.adUnitId", Show(inter.adUnitId), "\"\""},
        {"AdMob_InterstitialHandler.interstitial", Show(inter.interstitial.get()), "null"},
        {"AdMob_InterstitialHandler.LoadingStatus", Show(inter.LoadingStatus), "1"},
        {"AdMob_InterstitialHandler.isrewarded", Show(inter.isrewarded), "false"},
        {"AdMob_InterstitialHandler.givereward", Show(inter.givereward), "false"},
        {"AdsLoading::Loaded", Show(AdsLoading::Loaded), "0"},
        {"AdsLoading::Loading", Show(AdsLoading::Loading), "2"},
        {"AdsLoading::NoInventry", Show(AdsLoading::NoInventry), "3"},
        {"AdMob_RewardedVideoHandler.waitTime", Show(rewarded.waitTime), "0.025"},
        {"AdMob_RewardedVideoHandler.givereward", Show(rewarded.givereward), "false"},
        {"AdMob_RewardedInderstitialHandler.waitTime", Show(rewardedInter.waitTime), "0.025"},
        {"AdMob_RewardedInderstitialHandler.isLoaded", Show(rewardedInter.isLoaded), "false"},
        {"AppOpenAdManager.ad", Show(appOpen.ad.get()), "null"},
        {"AppOpenAdManager.isShowingAd", Show(appOpen.isShowingAd), "false"},
        {"AppOpenAdManager.isRequesting", Show(appOpen.isRequesting), "false"},
        {"AppOpenAdManager.isFirstShow", Show(appOpen.isFirstShow), "false"},
        {"AppOpenAdLauncher.appOpenAdManager", Show(launcher.appOpenAdManager), "null"},
        {"Adscaller_PF.SingleSkip", Show(caller.SingleSkip), "false"},
        {"checkInternet.CurrentConnection", Show(internet.CurrentConnection), "0"},
        {"InternetConnection::NotConnected", Show(InternetConnection::NotConnected), "1"},
        {"checkInternet.retryClicked", Show(internet.retryClicked), "false"},
        {"checkInternet.Running", Show(internet.Running), "false"},
        {"checkInternet.waitTime", Show(internet.waitTime), "5"},
        {"Firebasecall.firebaseInitialized", Show(firebase.firebaseInitialized), "false"},
        {"Firebasecall.dependencyStatus",
         Show(firebase.dependencyStatus == DependencyStatus::UnavailableOther), "true"},
        {"Firebasecall.defaults", Show(firebase.defaults), "size 0"},
        {"Firebasecall.isFailOverAds", Show(firebase.isFailOverAds), "false"},
        {"Firebasecall.AdFrequency", Show(firebase.AdFrequency), "0"},
        {"AdFormat::Banner", Show(Format::Banner), "0"},
        {"AdFormat::MREC", Show(Format::MREC), "1"},
        {"AdFormat::Interstitial", Show(Format::Interstitial), "2"},
        {"AdFormat::Rewarded", Show(Format::Rewarded), "3"},
        {"AdFormat::AppOpen", Show(Format::AppOpen), "4"},
        {"AdFormat::NativeAd", Show(Format::NativeAd), "5"},
        {"AnalyticsType::Extras", Show(Kind::Extras), "0"},
        {"AnalyticsType::GameData", Show(Kind::GameData), "1"},
    };
    ExpectDefaults(rows);
}

// Statics outlive a scene, so a value left by one run would leak into the next unless
// Engine::Reset puts it back. A static added to these classes is covered only once it has a row
// here.
TEST(AdsDeclarations, ResetPutsEveryAdvertStaticBack) {
    // These objects give the instance pointers something to point at. They must stay alive until
    // CheckReset returns, so they are declared outside the call.
    AdsManager ads;
    AdsMediatorManagerQN mediator;
    AppOpenAdLauncher launcher;
    // Each row has a step that moves a static off its starting value and a test that it is back.
    // The step has to pick a different value, or the row would pass with no reset at all: the
    // threshold goes to 0 because it starts at 20, and AdType goes to 9 because it starts at 0.
    // Events are checked by their listener count, since a listener left behind would still be
    // called in the next run.
    CheckReset(
        {
            InstanceRow("AdsManager::Insatance", AdsManager::Insatance, ads),
            {"AdsManager::TimeDurationThreshold", [] { AdsManager::TimeDurationThreshold = 0; },
             [] { return AdsManager::TimeDurationThreshold == 20; }},
            {"AdsManager::failOverAds", [] { AdsManager::failOverAds = true; },
             [] { return !AdsManager::failOverAds; }},
            {"AdsManager::isInterstialAdPresent", [] { AdsManager::isInterstialAdPresent = true; },
             [] { return !AdsManager::isInterstialAdPresent; }},
            {"AdsManager::isBannerAdPresent", [] { AdsManager::isBannerAdPresent = true; },
             [] { return !AdsManager::isBannerAdPresent; }},
            {"AdsManager::isRectBannerAdPresent", [] { AdsManager::isRectBannerAdPresent = true; },
             [] { return !AdsManager::isRectBannerAdPresent; }},
            InstanceRow("AdsMediatorManagerQN::instance", AdsMediatorManagerQN::instance, mediator),
            {"AdMob_InterstitialHandler::OnAdmobInterClosed",
             [] { AdMob_InterstitialHandler::OnAdmobInterClosed.AddListener([] {}); },
             [] { return AdMob_InterstitialHandler::OnAdmobInterClosed.GetListenerCount() == 0; }},
            InstanceRow("AppOpenAdLauncher::instance", AppOpenAdLauncher::instance, launcher),
            // A fresh shared object after the reset.
            {"AppOpenAdManager::Instance", [] { AppOpenAdManager::Instance()->isFirstShow = true; },
             [] { return !AppOpenAdManager::Instance()->isFirstShow; }},
            {"Data::AdType", [] { Data::AdType = 9; }, [] { return Data::AdType == 0; }},
        },
        Engine::Reset);
}

// The same check for the services' statics, kept apart from the advert ones so that a failure
// points to the right group. Both tests pass Engine::Reset itself, so one function has to cover
// the two groups.
TEST(AdsDeclarations, ResetPutsEveryServicesStaticBack) {
    Firebasecall firebase;
    AdjustCustomEvent adjust;
    // The stringBuilder row leaves an unfinished piece of JSON behind; if it survived the reset,
    // text from one run could end up in front of the next. The attribution listener takes an
    // argument, unlike the interstitial one above, but is counted in the same way.
    CheckReset(
        {
            InstanceRow("Firebasecall::Instance", Firebasecall::Instance, firebase),
            {"AppmetricaAnalytics::stringBuilder", [] { AppmetricaAnalytics::stringBuilder = "{\"a\":"; },
             [] { return AppmetricaAnalytics::stringBuilder.empty(); }},
            InstanceRow("AdjustCustomEvent::Instance", AdjustCustomEvent::Instance, adjust),
            {"AdjustCustomEvent::OnAttributionSuccess",
             [] { AdjustCustomEvent::OnAttributionSuccess.AddListener([](const AdjustAttribution&) {}); },
             [] { return AdjustCustomEvent::OnAttributionSuccess.GetListenerCount() == 0; }},
            {"AdjustCustomEvent::isDataUpdated", [] { AdjustCustomEvent::isDataUpdated = true; },
             [] { return !AdjustCustomEvent::isDataUpdated; }},
        },
        Engine::Reset);
}

}  // namespace
