#pragma once
// The two advert networks, run locally. The primary network serves
// interstitial, rewarded, banner and rectangle (MREC) adverts and delivers
// every notification on the main thread. The fall-back network serves
// interstitial, rewarded, rewarded-interstitial and app-open adverts and may
// deliver its callbacks on its own service thread: receivers hop to the main
// thread with Engine::Get().RunOnMainThread.
//
// Nothing is fetched: a load fills or fails after a delay, by the knobs in
// AdSimulation (read from settings; the default fill rate 0 answers "no
// advert"). While the device reports no network (Application's reachability)
// neither network has anything ready and every load fails. Unit ids are the
// caller's (from settings); logs show them masked.
//
// One full-screen advert of either network is on screen at a time. It raises
// the ScreenCover while it is up: it runs its `showSeconds`, then may be
// skipped, and closes itself kSelfCloseSeconds later; either counts as watched.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EventList.h"
#include "platform/Math.h"

// All but the last four characters replaced by '*' (all of an id of four or fewer).
std::string MaskId(std::string_view id);

struct AdError {
    int code = 0;
    std::string message;

    static constexpr int NoFill = 204;
    static constexpr int NotInitialised = 1001;
    static constexpr int NotReady = 1002;
    static constexpr int AlreadyShowing = 1003;
    static constexpr int InvalidUnitId = 1004;
    static constexpr int NoNetwork = 1005;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// The knobs of the simulation. Primary() and Fallback() start from the settings
// "ads.max.simulation.*" and "ads.admob.simulation.*"; tests change them directly.
struct AdSimulation {
    double fillRate = 0;     // chance that a load fills, 0..1
    double initDelay = 0.5;  // real seconds before initialisation completes
    double loadDelay = 1;    // real seconds before a load answers
    // Real seconds a full-screen advert runs before it may be skipped (it
    // closes itself kSelfCloseSeconds later); below 0 it stays until CloseShowing().
    double showSeconds = 5;
    bool rewardWhenWatched = true;  // a rewarded advert that runs to its end pays
    bool payNextReward = false;     // the next rewarded advert pays even if closed early (then clears)
    double revenueUsd = 0.001;      // primary: revenue of one impression
    int64_t revenueMicros = 1000;   // fall-back: value of one impression
    std::string currency = "USD";
    std::string networkName = "LocalNetwork";  // the network that "filled"
    AdReward reward{"reward", 1};
    bool serviceThread = true;  // fall-back: deliver on the service thread (else the main thread)
    uint64_t seed = 1;          // of the fill draws, apart from the game's generator

    static AdSimulation& Primary();
    static AdSimulation& Fallback();
    // Reread both from settings.
    static void LoadFromSettings();

    // Seconds a full-screen advert stays once its time is over, waiting for its skip.
    static constexpr double kSelfCloseSeconds = 2;
    // The name of the advert card's skip button, for the window and for scripts.
    static constexpr const char* kSkipButton = "SkipAd";

    // The full-screen advert on screen, for the front end's advert card.
    struct Showing {
        std::string network;  // "primary" or "fallback"
        std::string format;
        std::string placement;
        double shownAt = 0;  // real seconds since start
        bool rewarded = false;
        // Real seconds since start from which it may be skipped, and at which it closes itself
        // (both infinite for an advert that stays until CloseShowing).
        double skippableAt = 0;
        double closesAt = 0;
    };
    static std::optional<Showing> OnScreen();
    // The player's skip, once the advert's time is over: it closes at the next
    // frame as watched. Before then nothing happens and this returns false.
    static bool SkipShowing();
    // The simulation's early close: a viewer who leaves before the end (the
    // advert closes unwatched at the next frame). The window never offers it.
    static void CloseShowing();
    // A click on the advert itself.
    static void ClickShowing();
    // Full-screen adverts put on screen since the network's last reset, by
    // network ("primary", "fallback") and format as in Showing.
    static std::map<std::string, std::map<std::string, int>> ShownCounts();
};

// ---------------------------------------------------------------- primary network

// What the primary network says about one of its adverts.
struct AdInfo {
    std::string adUnitId;
    std::string formatName;  // "Interstitial", "Rewarded", "Banner", "MREC"
    std::string networkName;
    std::string placement;
    double revenue = 0;  // US dollars of the impression (0 before it is shown)
};

enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// A banner or rectangle view, as the front end draws it.
struct AdViewState {
    std::string adUnitId;
    AdViewPosition position = AdViewPosition::BottomCenter;
    Color background = Color::white();
    std::map<std::string, std::string> extraParameters;
    std::string formatName;  // "Banner" or "MREC"
    bool loaded = false;
    bool visible = false;
    int impressions = 0;
    // Loaded, shown and online: what the player sees.
    bool onScreen = false;
};

// The notifications of one format, all on the main thread.
struct PrimaryAdEvents {
    EventList<const AdInfo&> loaded;
    EventList<const std::string&, const AdError&> loadFailed;  // unit id, error
    EventList<const AdInfo&, const AdError&> displayFailed;
    EventList<const AdInfo&> displayed;
    EventList<const AdInfo&> hidden;
    EventList<const AdInfo&> clicked;
    EventList<const AdInfo&, const AdReward&> rewardReceived;  // rewarded only
    EventList<const AdInfo&> revenuePaid;
};

class PrimaryAdNetwork {
public:
    static void SetSdkKey(std::string_view key);
    // Raises `initialised` after the simulated delay; needs an SDK key.
    static void Initialise();
    static bool IsInitialised();
    static inline EventList<> initialised;

    static inline PrimaryAdEvents interstitial;
    static inline PrimaryAdEvents rewarded;
    static inline PrimaryAdEvents banner;
    static inline PrimaryAdEvents mrec;

    static void LoadInterstitial(std::string_view adUnitId);
    static bool IsInterstitialReady(std::string_view adUnitId);
    static void ShowInterstitial(std::string_view adUnitId, std::string_view placement = {});
    static void LoadRewardedAd(std::string_view adUnitId);
    static bool IsRewardedAdReady(std::string_view adUnitId);
    static void ShowRewardedAd(std::string_view adUnitId, std::string_view placement = {});

    // Creating a view starts its load; it shows nothing until Show.
    static void CreateBanner(std::string_view adUnitId, AdViewPosition position, Color background,
                             std::map<std::string, std::string> extraParameters = {});
    static void ShowBanner(std::string_view adUnitId);
    static void HideBanner(std::string_view adUnitId);
    static void CreateMRec(std::string_view adUnitId, AdViewPosition position, Color background,
                           std::map<std::string, std::string> extraParameters = {});
    static void ShowMRec(std::string_view adUnitId);
    static void HideMRec(std::string_view adUnitId);
    static std::optional<AdViewState> BannerView(std::string_view adUnitId);
    static std::optional<AdViewState> MRecView(std::string_view adUnitId);
    // Every banner and rectangle view created, banners first.
    static std::vector<AdViewState> Views();

    // Drops every advert, view and listener.
    static void Reset();
};

// ---------------------------------------------------------------- fall-back network

enum class FallbackAdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen };
const char* FallbackAdFormatName(FallbackAdFormat format);

enum class AdOrientation { Landscape, Portrait };

// An ad request; the game sends an empty one.
struct AdRequest {
    std::vector<std::string> keywords;
};

// The value of one paid impression.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

// A loaded fall-back advert. Its notifications may come on the service thread.
class FallbackAd : public std::enable_shared_from_this<FallbackAd> {
public:
    struct Key;  // only the network makes adverts
    FallbackAd(const Key&, FallbackAdFormat format, std::string adUnitId, uint64_t id);

    FallbackAdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    // Loaded, not shown yet, not destroyed, and the device is online.
    bool CanShowAd() const;
    // Rewarded formats call onEarned when the reward is earned.
    void Show(std::function<void(const AdReward&)> onEarned = {});
    // Can no longer be shown; its listeners are dropped.
    void Destroy();

    EventList<const AdValue&> paid;
    EventList<> impressionRecorded;
    EventList<> clicked;
    EventList<> fullScreenOpened;
    EventList<> fullScreenClosed;
    EventList<const AdError&> fullScreenFailed;

private:
    friend struct FallbackAdAccess;
    FallbackAdFormat format_;
    std::string adUnitId_;
    uint64_t id_;
    bool shown_ = false;
    bool destroyed_ = false;
    std::function<void(const AdReward&)> onEarned_;
};

// Exactly one of the two is set.
using FallbackAdLoaded = std::function<void(std::shared_ptr<FallbackAd> ad, std::optional<AdError> error)>;

class FallbackAdNetwork {
public:
    // onComplete comes after the simulated delay (on the service thread).
    static void Initialise(std::function<void()> onComplete);
    static bool IsInitialised();

    static void LoadInterstitial(std::string_view adUnitId, const AdRequest& request, FallbackAdLoaded done);
    static void LoadRewarded(std::string_view adUnitId, const AdRequest& request, FallbackAdLoaded done);
    static void LoadRewardedInterstitial(std::string_view adUnitId, const AdRequest& request,
                                         FallbackAdLoaded done);
    static void LoadAppOpen(std::string_view adUnitId, AdOrientation orientation, const AdRequest& request,
                            FallbackAdLoaded done);

    // The application went to the background or came back (main thread).
    enum class AppState { Background, Foreground };
    static inline EventList<AppState> appStateChanged;
    static void RaiseAppState(AppState state);

    // True on the thread that delivers this network's callbacks.
    static bool IsServiceThread();

    static void Reset();
};
