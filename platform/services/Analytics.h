#pragma once
// The analytics services, remote configuration and the store's in-app review,
// run locally. Every report goes to the event sink (Events.h) under its
// service's name; every asynchronous answer comes on the main thread, at the
// start of a later frame. Firebase analytics, GameAnalytics, AppMetrica,
// Adjust and ByteBrew send nothing without the player's consent (Consent.h).
// The remote configuration fetch sends nothing and does not wait; nor does the
// store's review flow, which only runs when the player asks for it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/EventList.h"
#include "platform/services/Events.h"

// ---------------------------------------------------------------- Firebase analytics

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus status);

// An event parameter: text or number, as the analytics service takes them.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v ? v : "")) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
};

class FirebaseAnalytics {
public:
    // The answer comes from the setting "firebase.dependencyStatus" after "firebase.checkDelay".
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // While collection is off, events and properties are dropped. Without
    // consent events are dropped and properties kept until it comes.
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool AnalyticsCollectionEnabled();
    // What the service takes: event names of 1 to 40 letters, digits and '_'
    // starting with a letter and without a reserved prefix ("firebase_",
    // "google_", "ga_"); at most 25 parameters, text values of at most 100
    // characters. Anything else still reaches the sink, with a warning.
    static bool AcceptsEventName(std::string_view name);
    static constexpr size_t kMaxNameLength = 40;
    static constexpr size_t kMaxParameters = 25;
    static constexpr size_t kMaxValueLength = 100;
    static constexpr const char* UserPropertySignUpMethod = "sign_up_method";
    static void SetUserProperty(std::string_view name, std::string_view value);
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
    // The name of the default app (there is only one).
    static const std::string& DefaultAppName();

    static void Reset();
};

// ---------------------------------------------------------------- Remote Config

enum class ConfigValueSource { Static, Default, Remote };

// A configuration value. Values travel as text; the typed reads convert it.
struct ConfigValue {
    ConfigValueSource source = ConfigValueSource::Static;
    std::string text;

    // false / 0 / 0.0 when the text does not read as that type.
    bool BooleanValue() const { return AsBool().value_or(false); }
    int64_t LongValue() const { return AsLong().value_or(0); }
    double DoubleValue() const { return AsDouble().value_or(0.0); }
    const std::string& StringValue() const { return text; }
    // Empty when the text does not read as that type.
    std::optional<bool> AsBool() const;
    std::optional<int64_t> AsLong() const;
    std::optional<double> AsDouble() const;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Throttled, Error, Other };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;  // Pending until a fetch ends
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Other;
    std::string failureMessage;
    double throttledEndTime = 0;  // real seconds since start
    double fetchTime = 0;         // real seconds since start of the last successful fetch
};

// How an asynchronous step ended.
struct TaskResult {
    bool cancelled = false;
    bool faulted = false;
    std::string error;
};

class RemoteConfig {
public:
    // Defaults take effect when done runs; each value is bool, whole number, number or text.
    static void SetDefaultsAsync(const EventParams& defaults, std::function<void()> done);
    // Reads the JSON object at the setting "remoteConfig.documentPath" (relative
    // to the data dir) after "remoteConfig.fetchDelay" seconds. A missing or bad
    // document is a failed fetch (reason Error); "remoteConfig.throttleSeconds"
    // above 0 throttles it; "remoteConfig.failure" ("error", "other",
    // "pending", "cancelled"; "none" by default) ends it that way. A success
    // within cacheExpirySeconds of the last one answers from the cache.
    static void FetchAsync(double cacheExpirySeconds, std::function<void(const TaskResult&)> done);
    // Makes the last fetched values active; done(true) when there were any to activate.
    static void ActivateAsync(std::function<void(bool activated)> done);
    static ConfigInfo Info();
    static ConfigValue GetValue(std::string_view key);

    static void Reset();
};

// ---------------------------------------------------------------- GameAnalytics

enum class GAProgressionStatus { Start, Complete, Fail };
enum class GAAdAction { Show, FailedShow, RewardReceived, Clicked };
enum class GAAdType { Interstitial, RewardedVideo, Banner };
const char* GAProgressionStatusName(GAProgressionStatus s);
const char* GAAdActionName(GAAdAction a);
const char* GAAdTypeName(GAAdType t);

class GameAnalytics {
public:
    // Events before this are dropped (with one warning), as the service does.
    // Asked for before consent, it takes effect when consent comes.
    static void Initialize();
    static bool IsInitialized();
    static void NewProgressionEvent(GAProgressionStatus status, std::string_view progression);
    static void NewAdEvent(GAAdAction action, GAAdType type, std::string_view sdkName,
                           std::string_view placement);
    static void NewDesignEvent(std::string_view eventId);
    static void NewDesignEvent(std::string_view eventId, double value);

    static void Reset();
};

// ---------------------------------------------------------------- AppMetrica

enum class AppMetricaAdType { Banner, Mrec, Interstitial, Rewarded, Native, Other };
const char* AppMetricaAdTypeName(AppMetricaAdType t);

struct AppMetricaAdRevenue {
    double amount = 0;
    std::string currency;
    AppMetricaAdType adType = AppMetricaAdType::Other;
    std::string adNetwork;
    std::string adUnitId;
    std::string placementName;
};

class AppMetrica {
public:
    // The value is meant to be JSON; one that is not gets a warning (and is kept as text).
    static void ReportEvent(std::string_view name, std::string_view jsonValue);
    static void ReportAdRevenue(const AppMetricaAdRevenue& revenue);
};

// ---------------------------------------------------------------- Adjust

struct AdjustAttribution {
    std::string network;
    std::string campaign;
    std::string creative;
    std::string adgroup;
};

struct AdjustAdRevenue {
    std::string source;  // "applovin_max_sdk", "admob_sdk"
    double amount = 0;
    std::string currency;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
};

class Adjust {
public:
    // Starts the session (also done by the first use of any operation): the
    // attribution (settings "adjust.attribution.*", network "Organic" unless
    // set) arrives after "adjust.attributionDelay" seconds. Before consent the
    // session waits and starts when consent comes; losing consent stops it.
    static void Start();
    static void TrackAdRevenue(const AdjustAdRevenue& revenue);
    // Empty until the attribution has arrived, and without consent.
    static std::optional<AdjustAttribution> GetAttribution();
    // Raised on the main thread when the attribution arrives.
    static inline EventList<const AdjustAttribution&> attributionChanged;

    static void Reset();
};

// ---------------------------------------------------------------- ByteBrew

class ByteBrew {
public:
    // Events before this are dropped (with one warning). Asked for before
    // consent, it takes effect when consent comes.
    static void Initialize();
    static bool IsInitialized();
    static void NewCustomEvent(std::string_view name);
    static void NewCustomEvent(std::string_view name,
                               const std::vector<std::pair<std::string, std::string>>& parameters);

    static void Reset();
};

// ---------------------------------------------------------------- in-app review

enum class ReviewErrorCode { NoError, StoreNotFound, NetworkError, InvalidRequest, ErrorUnknown };
const char* ReviewErrorCodeName(ReviewErrorCode code);

// Lets one review flow be launched.
struct ReviewTicket {
    uint64_t id = 0;
};

// The store's in-app review client. The answers come from the settings
// "review.requestError" and "review.launchError" (error-code names, "NoError"
// by default) after "review.delay" seconds.
class ReviewClient {
public:
    void RequestReviewFlow(std::function<void(std::optional<ReviewTicket>, ReviewErrorCode)> done);
    // A ticket launches once; a used or unknown one gives InvalidRequest.
    void LaunchReviewFlow(const ReviewTicket& ticket, std::function<void(ReviewErrorCode)> done);

    static void Reset();
};
