/*
 * Runs the interstitials, rewarded videos, banner and rectangle of the primary network, and turns
 * to the AdMob mediator when that network has no full-screen advert ready and failOverAds is set.
 * Awake reads the ids, Start waits for consent, and the network's initialised event then sets up
 * each configured format. From there the listeners keep the full-screen formats stocked, loading
 * again after a close and waiting longer after repeated failures. The static isInterstialAdPresent
 * is shared with the AdMob handlers, which clear it when their adverts close or fail to open.
 */
#include "ads/AdsManager.h"

#include <algorithm>
#include <limits>

#include "ads/AdsMediatorManagerQN.h"
#include "ads/Data.h"
#include "core/KeepFirst.h"
#include "core/PrefsManager.h"
#include "level/UiManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/Analytics.h"
#include "platform/services/Consent.h"
#include "platform/services/Settings.h"
#include "services/AdRevenueReport.h"
#include "services/Firebasecall.h"

namespace {
// These values repeat the initialisers in the header, so a changed default has to be changed in
// both places.
const StaticReset kStatics([] {
    AdsManager::Insatance.reset();
    AdsManager::TimeDurationThreshold = 20;
    AdsManager::failOverAds = false;
    AdsManager::isInterstialAdPresent = false;
    AdsManager::isBannerAdPresent = false;
    AdsManager::isRectBannerAdPresent = false;
});

constexpr float kRewardedGuardSeconds = 0.25f;
// 2^6: retries never wait longer than a minute and a bit.
constexpr int kLongestRetryExponent = 6;
using Format = AppmetricaAnalytics::AdFormat;

bool AdsRemoved() { return PrefsManager::RemoveAds() != 0; }

bool Reachable() { return Application::internetReachability != Application::Reachability::NotReachable; }

void HideAdBreakCover() {
    if (auto* ui = UiManager::instance.get()) Show(ui->AdBrakSecreen, false);
}

void FirebaseEvent(std::string_view name) {
    if (auto* firebase = Firebasecall::Instance.get()) firebase->Event(name);
}

AdsMediatorManagerQN* Mediator() { return AdsMediatorManagerQN::instance.get(); }

// Stops at the largest int, because incrementing a signed value past it is undefined behaviour.
void CountFailure(int& attempt) {
    if (attempt < std::numeric_limits<int>::max()) ++attempt;
}
}  // namespace

// Both the prefix and the suffix must match for an id to count as a placeholder:
// "ENTER_BANNER_AD_UNIT_ID_HERE" is turned down, while "ENTER_1" passes. Whether the network knows
// the id is not checked here.
bool AdsManager::IsConfigured(const std::string& id) {
    return !id.empty() && !(id.starts_with("ENTER_") && id.ends_with("_HERE"));
}

// The attempt is clamped to 1..6 and used as a power of two: attempt 3 gives 1 << 3 = 8 seconds,
// and attempt 9 is held at 6 and gives 64. Zero or a negative number counts as 1 and gives 2.
float AdsManager::RetryDelay(int attempt) {
    const int exponent = std::clamp(attempt, 1, kLongestRetryExponent);
    return static_cast<float>(1 << exponent);
}

// The handler passed as fn is a member function whose parameters must fit the arguments of the
// event; a mismatch shows up when this template is compiled for that event.
template <class Event, class Fn>
void AdsManager::Listen(Event& event, Fn fn) {
    // A listener outliving this component does nothing; the network drops them all on its reset.
    Ref<AdsManager> self = this;
    event.AddListener([self, fn](const auto&... args) {
        if (auto* ads = self.get()) (ads->*fn)(args...);
    });
}

void AdsManager::Awake() {
    // A copy that is not the first stops here and leaves the settings unread.
    if (!KeepFirst(Insatance, this)) return;
    // Each field passes its present value as the default, so scene data or the header's initial
    // value stays in force when the setting is absent.
    MaxSdkKey = Settings::GetString("ads.max.sdkKey", MaxSdkKey);
    InterstitialAdUnitId = Settings::GetString("ads.max.interstitialUnitId", InterstitialAdUnitId);
    RewardedAdUnitId = Settings::GetString("ads.max.rewardedUnitId", RewardedAdUnitId);
    BannerAdUnitId = Settings::GetString("ads.max.bannerUnitId", BannerAdUnitId);
    MRecAdUnitId = Settings::GetString("ads.max.mrecUnitId", MRecAdUnitId);
}

void AdsManager::Start() {
    if (!Consent::Granted()) Debug::Log("AdsManager: adverts start once the privacy policy is accepted");
    // Consent may come long after Start, so the callback holds a Ref and does nothing if the
    // component has gone by then.
    Ref<AdsManager> self = this;
    Consent::WhenGranted([self] {
        if (auto* ads = self.get()) ads->StartNetwork();
    });
}

void AdsManager::StartNetwork() {
    if (networkStarted_) return;
    // Set before the key is checked, so a missing key is reported once and this component does not
    // try again.
    networkStarted_ = true;
    if (!IsConfigured(MaxSdkKey)) {
        Debug::LogWarning(
            "AdsManager: no SDK key is configured (ads.max.sdkKey); the primary network stays off");
        return;
    }
    // Attached before Initialise, so the event is not missed however soon it is raised.
    Listen(PrimaryAdNetwork::initialised, &AdsManager::OnSdkInitialized);
    PrimaryAdNetwork::SetSdkKey(MaxSdkKey);
    PrimaryAdNetwork::Initialise();
}

void AdsManager::Update() { TimeDuration += Time::deltaTime; }

// The paths here that show nothing hide the ad-break cover themselves, or it would stay over the
// game. After a primary interstitial has been shown, OnInterstitialHidden does it.
void AdsManager::ShowInterstitial() {
    if (AdsRemoved()) {
        HideAdBreakCover();
        return;
    }
    // TimeDuration starts at 0, so the first interstitial has to wait too. With a threshold of 20,
    // exactly 20 seconds is still refused and 20.1 passes.
    if (TimeDuration <= static_cast<float>(TimeDurationThreshold)) {
        HideAdBreakCover();
        return;
    }
    // Reset before it is known whether anything can be shown, so an attempt that finds no advert
    // also starts the full wait again.
    TimeDuration = 0;
    if (PrimaryAdNetwork::IsInterstitialReady(InterstitialAdUnitId)) {
        isInterstialAdPresent = true;
        PrimaryAdNetwork::ShowInterstitial(InterstitialAdUnitId);
        FirebaseEvent("Max_Interstitial_Show");
        GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::Interstitial, "Max", "Max_Interstitial");
        return;
    }
    if (failOverAds)
        if (auto* mediator = Mediator(); mediator && mediator->showInterstitial("", false)) {
            isInterstialAdPresent = true;
            return;
        }
    FirebaseEvent(Reachable() ? "No_Interstitial_Avaliable_Internet"
                              : "No_Interstitial_Avaliable_No_Internet");
    GameAnalytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::Interstitial, "Admob", "Interstitial_Failed");
    HideAdBreakCover();
}

void AdsManager::ShowRewardedAd() { StartCoroutine(ShowRewardedAdRoutine()); }

// Tries the sources in a fixed order and stops at the first that shows: primary rewarded video,
// primary interstitial, then, if failOverAds allows, the mediator's rewarded video, rewarded
// interstitial and interstitial. Unlike ShowInterstitial it looks at neither RemoveAds nor the
// time threshold, and it leaves TimeDuration alone.
Routine AdsManager::ShowRewardedAdRoutine() {
    if (!isShowAd) co_return;
    // Taken before anything is shown, so a second tap during the attempt or the wait after it
    // returns at the check above.
    isShowAd = false;
    bool shown = false;
    if (PrimaryAdNetwork::IsRewardedAdReady(RewardedAdUnitId)) {
        isInterstialAdPresent = true;
        PrimaryAdNetwork::ShowRewardedAd(RewardedAdUnitId);
        FirebaseEvent("Max_Rewarded_Show");
        GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Max", "Max_Rewarded");
        shown = true;
    } else if (PrimaryAdNetwork::IsInterstitialReady(InterstitialAdUnitId)) {
        // The interstitial stands in; the reward is paid when it closes.
        isInterstialAdPresent = true;
        RewardedGiven = true;
        PrimaryAdNetwork::ShowInterstitial(InterstitialAdUnitId);
        GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Max",
                                  "Max_Rewarded_Interstitial");
        FirebaseEvent("Rewarded_Max_Interstitial_Show");
        shown = true;
    } else if (failOverAds) {
        // The chain of || ends at the first call that returns true, so no second advert is opened
        // on top of it. The last call passes true, which makes the interstitial's handler pay a
        // reward on closing.
        if (auto* mediator = Mediator())
            shown = mediator->playRewardedVideo("") || mediator->playInterstitialRewardedVideo() ||
                    mediator->showInterstitial("", true);
        if (shown) isInterstialAdPresent = true;
    }
    if (!shown) {
        FirebaseEvent(Reachable() ? "No_Rewarded_Avaliable_Internet" : "No_Rewarded_Avaliable_No_Internet");
        GameAnalytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "Admob",
                                  "Rewarded_Failed");
    }
    // Counted in real time, so the guard also ends while game time stands still. It follows failed
    // attempts too; if isShowAd were not set back afterwards, no later rewarded request would get
    // through.
    co_await wait_real_seconds(kRewardedGuardSeconds);
    isShowAd = true;
}

// Leaves the time threshold out, so true does not promise that ShowInterstitial would show an
// advert right now.
bool AdsManager::IsInterstitialLoaded() {
    return !AdsRemoved() && PrimaryAdNetwork::IsInterstitialReady(InterstitialAdUnitId);
}

void AdsManager::LoadInterstitial() { PrimaryAdNetwork::LoadInterstitial(InterstitialAdUnitId); }

void AdsManager::LoadRewardedAd() { PrimaryAdNetwork::LoadRewardedAd(RewardedAdUnitId); }

void AdsManager::ShowBanner() {
    if (AdsRemoved()) return;
    // Recorded even when the banner has not been created yet; InitializeBannerAds reads the flag
    // and makes up for the show call that was held back here.
    isBannerAdPresent = true;
    if (bannerCreated_) PrimaryAdNetwork::ShowBanner(BannerAdUnitId);
}

// Not held back by RemoveAds, so a banner already on screen can still be taken down once adverts
// have been removed.
void AdsManager::HideBanner() {
    isBannerAdPresent = false;
    if (bannerCreated_) PrimaryAdNetwork::HideBanner(BannerAdUnitId);
}

void AdsManager::ShowMRecAdBanner() {
    if (AdsRemoved()) return;
    // Works like the banner's flag: before the view exists it only notes the wish, which
    // InitializeMRecAds carries out.
    isRectBannerAdPresent = true;
    if (mrecCreated_) PrimaryAdNetwork::ShowMRec(MRecAdUnitId);
}

void AdsManager::HideMRecAdBanner() {
    isRectBannerAdPresent = false;
    if (mrecCreated_) PrimaryAdNetwork::HideMRec(MRecAdUnitId);
}

void AdsManager::HideBannerAppOpen() {
    if (bannerCreated_) PrimaryAdNetwork::HideBanner(BannerAdUnitId);
}

void AdsManager::HideMRecAdBannerAppOpen() {
    if (mrecCreated_) PrimaryAdNetwork::HideMRec(MRecAdUnitId);
}

void AdsManager::OnSdkInitialized() {
    // A second initialised event must not get past this point, or the listeners would be attached
    // twice and one rewarded video would be paid twice.
    if (sdkInitialized_) return;
    sdkInitialized_ = true;
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeMRecAds();
}

// An unconfigured unit id ends only this format; the other three are still set up. The listeners
// go on before the first load, so its result is not missed.
void AdsManager::InitializeInterstitialAds() {
    if (!IsConfigured(InterstitialAdUnitId)) {
        Debug::LogWarning("AdsManager: no interstitial unit id is configured (ads.max.interstitialUnitId)");
        return;
    }
    auto& e = PrimaryAdNetwork::interstitial;
    Listen(e.loaded, &AdsManager::OnInterstitialLoaded);
    Listen(e.loadFailed, &AdsManager::OnInterstitialLoadFailed);
    Listen(e.displayFailed, &AdsManager::OnInterstitialDisplayFailed);
    Listen(e.hidden, &AdsManager::OnInterstitialHidden);
    Listen(e.revenuePaid, &AdsManager::OnInterstitialRevenuePaid);
    LoadInterstitial();
}

void AdsManager::InitializeRewardedAds() {
    if (!IsConfigured(RewardedAdUnitId)) {
        Debug::LogWarning("AdsManager: no rewarded unit id is configured (ads.max.rewardedUnitId)");
        return;
    }
    auto& e = PrimaryAdNetwork::rewarded;
    Listen(e.loaded, &AdsManager::OnRewardedAdLoaded);
    Listen(e.loadFailed, &AdsManager::OnRewardedAdLoadFailed);
    Listen(e.displayFailed, &AdsManager::OnRewardedAdDisplayFailed);
    Listen(e.clicked, &AdsManager::OnRewardedAdClicked);
    Listen(e.rewardReceived, &AdsManager::OnRewardedAdReceivedReward);
    Listen(e.hidden, &AdsManager::OnRewardedAdHidden);
    Listen(e.revenuePaid, &AdsManager::OnRewardedAdRevenuePaid);
    LoadRewardedAd();
}

void AdsManager::InitializeBannerAds() {
    if (!IsConfigured(BannerAdUnitId)) {
        Debug::LogWarning("AdsManager: no banner unit id is configured (ads.max.bannerUnitId); no banner");
        return;
    }
    PrimaryAdNetwork::CreateBanner(BannerAdUnitId, AdViewPosition::BottomCenter, Color(1, 1, 1, 0),
                                   {{"adaptive_banner", "true"}});
    // From here on ShowBanner and HideBanner reach the network. Until then they change only
    // isBannerAdPresent, because there is no view to act on.
    bannerCreated_ = true;
    Listen(PrimaryAdNetwork::banner.revenuePaid, &AdsManager::OnBannerRevenuePaid);
    // Asked for before the network was up (the menu starts early): shown now.
    if (isBannerAdPresent) PrimaryAdNetwork::ShowBanner(BannerAdUnitId);
}

void AdsManager::InitializeMRecAds() {
    if (!IsConfigured(MRecAdUnitId)) {
        Debug::LogWarning(
            "AdsManager: no rectangle unit id is configured (ads.max.mrecUnitId); no rectangle");
        return;
    }
    PrimaryAdNetwork::CreateMRec(MRecAdUnitId, AdViewPosition::TopLeft, Color(1, 1, 1, 0));
    mrecCreated_ = true;
    Listen(PrimaryAdNetwork::mrec.revenuePaid, &AdsManager::OnMRecRevenuePaid);
    if (isRectBannerAdPresent) PrimaryAdNetwork::ShowMRec(MRecAdUnitId);
}

// ---------------------------------------------------------------- interstitial

void AdsManager::OnInterstitialLoaded(const AdInfo&) { interstitialRetryAttempt = 0; }

// The failure is counted before the delay is worked out, so the first failure waits 2 seconds, the
// second 4, and the sixth and later ones 64. A successful load sets the count back to 0.
void AdsManager::OnInterstitialLoadFailed(const std::string& adUnitId, const AdError& error) {
    Debug::Log(MaskId(adUnitId) + "InterstitialAdUnitId");
    Debug::Log("Interstitial failed to load with error code: " + std::to_string(error.code));
    CountFailure(interstitialRetryAttempt);
    Invoke(&AdsManager::LoadInterstitial, RetryDelay(interstitialRetryAttempt));
    HideAdBreakCover();
}

// Loads again at once, without the growing delay. Should that load fail as well,
// OnInterstitialLoadFailed takes over with its delay.
void AdsManager::OnInterstitialDisplayFailed(const AdInfo&, const AdError& error) {
    isInterstialAdPresent = false;
    Debug::Log("Interstitial failed to display with error code: " + std::to_string(error.code));
    LoadInterstitial();
    HideAdBreakCover();
}

void AdsManager::OnInterstitialHidden(const AdInfo&) {
    isInterstialAdPresent = false;
    if (RewardedGiven) {
        Debug::Log("Called Rewarded Received From Ineter ");
        RewardedGiven = false;
        Data::RewardedAdWatched();
    }
    HideAdBreakCover();
    LoadInterstitial();
}

void AdsManager::OnInterstitialRevenuePaid(const AdInfo& adInfo) {
    AdRevenueReport::Paid(adInfo, Format::Interstitial);
}

// ---------------------------------------------------------------- rewarded

void AdsManager::OnRewardedAdLoaded(const AdInfo&) { rewardedRetryAttempt = 0; }

// Uses the same delays as the interstitial but its own counter, so failures of one format do not
// slow down the other.
void AdsManager::OnRewardedAdLoadFailed(const std::string&, const AdError& error) {
    Debug::Log("Rewarded ad failed to load with error code: " + std::to_string(error.code));
    CountFailure(rewardedRetryAttempt);
    Invoke(&AdsManager::LoadRewardedAd, RetryDelay(rewardedRetryAttempt));
}

void AdsManager::OnRewardedAdDisplayFailed(const AdInfo&, const AdError& error) {
    isInterstialAdPresent = false;
    Debug::Log("Rewarded ad failed to display with error code: " + std::to_string(error.code));
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdClicked(const AdInfo&) { Debug::Log("Rewarded ad clicked"); }

// Pays as soon as the network reports the reward, without waiting for the advert to close.
// OnRewardedAdHidden therefore must not pay as well.
void AdsManager::OnRewardedAdReceivedReward(const AdInfo&, const AdReward&) { Data::RewardedAdWatched(); }

void AdsManager::OnRewardedAdHidden(const AdInfo&) {
    LoadRewardedAd();
    // Left set until the next interstitial closes, so no app-open advert follows straight on.
    isInterstialAdPresent = true;
}

void AdsManager::OnRewardedAdRevenuePaid(const AdInfo& adInfo) {
    AdRevenueReport::Paid(adInfo, Format::Rewarded);
}

// ---------------------------------------------------------------- banner and rectangle

void AdsManager::OnBannerRevenuePaid(const AdInfo& adInfo) { AdRevenueReport::Paid(adInfo, Format::Banner); }

void AdsManager::OnMRecRevenuePaid(const AdInfo& adInfo) { AdRevenueReport::Paid(adInfo, Format::MREC); }
