/*
 * Brings Firebase up as a chain of callbacks and copies remote values into the statics of the
 * adverts and the game. Awake claims the instance and asks for the dependency check; after that
 * the defaults are registered, the values fetched, activated and copied, each step started by the
 * one before. A step that fails ends the chain, the statics keep what they held and fetchOutcome_
 * tells where it stopped. The key table drives registering, checking and reporting alike. Events
 * have a path of their own, open as soon as the dependency check has passed.
 */
#include "services/Firebasecall.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "ads/AdsManager.h"
#include "ads/AdsMediatorManagerQN.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/services/Consent.h"
#include "services/AnalyticsText.h"

namespace {
const StaticReset kStatics([] { Firebasecall::Instance.reset(); });
}  // namespace

namespace {
std::string SecondsText(double seconds) {
    char buf[48];
    // snprintf stops at the end of the buffer, so an enormous value is cut short and does not
    // overrun it.
    std::snprintf(buf, sizeof buf, "%.2f s", seconds);
    return buf;
}

// A float static that holds a whole number reads back as one.
EventParam Number(double v) {
    // 60.0 becomes the integer 60, while 0.5 stays a double. The bound of 9e18 lies just inside
    // the int64_t range, since casting a larger value, an infinity or a NaN would be undefined.
    if (std::isfinite(v) && std::fabs(v) < 9e18 && v == std::floor(v)) return static_cast<int64_t>(v);
    return v;
}

// The remote keys in the order they are registered and read, with what each
// accepts and where it lands. Flags read as bool; the rest as whole numbers.
struct RemoteKey {
    const char* name;
    EventParam inAppDefault;
    bool flag;
    // Both ends are accepted. Flags are not checked against them.
    int64_t min, max;
    const char* accepts;
    // A row fills the setter that matches its flag and leaves the other null. GetRemoteData calls
    // it without a null test, so flag and setter must agree.
    void (*setFlag)(Firebasecall&, bool);
    void (*setWhole)(Firebasecall&, int64_t);
    // Reads the target static itself, so it gives the value the game is using even when a remote
    // one was refused.
    EventParam (*inForce)();
};

// With the lowest int64_t as minimum the lower check always passes, so negative values get
// through.
constexpr int64_t kNoMinimum = std::numeric_limits<int64_t>::min();

const RemoteKey kKeys[] = {
    {"FailOverAds", true, true, 0, 0, "true or false",
     [](Firebasecall& f, bool v) {
         // The static is for the advert code; the member copy is what GetRemoteData tests before
         // it starts the fall-back adverts.
         AdsManager::failOverAds = v;
         f.isFailOverAds = v;
     },
     nullptr, [] { return EventParam(AdsManager::failOverAds); }},
    {"AdFrequency", 0, false, 0, 3600, "a whole number from 0 to 3600", nullptr,
     [](Firebasecall& f, int64_t v) {
         AdsManager::TimeDurationThreshold = v;
         f.AdFrequency = static_cast<float>(v);
     },
     [] { return EventParam(static_cast<int64_t>(AdsManager::TimeDurationThreshold)); }},
    // The reminder runs 10 s shorter with reminders off, so the period stays above zero.
    {"AutoMissionPanel", 0, false, 11, 3600, "a whole number from 11 to 3600", nullptr,
     [](Firebasecall&, int64_t v) { GameManager::reminderInterval = static_cast<float>(v); },
     [] { return Number(GameManager::reminderInterval); }},
    {"AutoAcceptMission", true, true, 0, 0, "true or false",
     [](Firebasecall&, bool v) { GameManager::AutoAcceptMission = v; }, nullptr,
     [] { return EventParam(GameManager::AutoAcceptMission); }},
    {"MissionReminder", true, true, 0, 0, "true or false",
     [](Firebasecall&, bool v) { GameManager::MissionReminder = v; }, nullptr,
     [] { return EventParam(GameManager::MissionReminder); }},
    {"UnlockMode", 0, false, 0, 2, "0, 1 or 2", nullptr,
     [](Firebasecall&, int64_t v) { GameManager::UnlockMode = static_cast<float>(v); },
     [] { return Number(GameManager::UnlockMode); }},
    // 0 or less: never.
    {"RateUsPannelTime", 0, false, kNoMinimum, 3600, "a whole number of at most 3600", nullptr,
     [](Firebasecall&, int64_t v) { GameManager::RateUsTime = static_cast<float>(v); },
     [] { return Number(GameManager::RateUsTime); }},
};

std::string ParamText(const EventParam& p) {
    if (auto* b = p.If<bool>()) return *b ? "true" : "false";
    if (auto* i = p.If<int64_t>()) return std::to_string(*i);
    // std::to_string writes six decimals, so 0.5 reads 0.500000.
    if (auto* d = p.If<double>()) return std::to_string(*d);
    // Dereferenced without a test: a string must be the only type left here, so a type added to
    // EventParam needs its own line above.
    return *p.If<std::string>();
}
}  // namespace

void Firebasecall::Awake() {
    // A copy brought by a later scene goes before it does anything: one
    // fetch and one start of the fall-back adverts per run.
    if (auto* first = Instance.get(); first && first != this) {
        // The whole object goes, with whatever else it carries, and the return keeps the copy from
        // touching the consent or the services.
        Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    // The stored answer reaches the consent gate before the services below are started.
    ApplyPrivacyPolicy(PrefsManager::PrivacyPolicy());
    // The callbacks in this class hold a Ref in place of a bare this, so a result that arrives
    // after the object is destroyed finds null and is dropped.
    Ref<Firebasecall> self = this;
    FirebaseAnalytics::CheckAndFixDependenciesAsync([self](DependencyStatus status) {
        if (auto* f = self.get()) f->OnDependencyCheck(status);
    });
    GameAnalytics::Initialize();
}

void Firebasecall::ApplyPrivacyPolicy(int policy) {
    // Any value other than 1 or 2 counts as not asked yet.
    Consent::Set(policy == 1   ? ConsentState::Granted
                 : policy == 2 ? ConsentState::Declined
                               : ConsentState::Unknown);
}

std::string Firebasecall::OutgoingName(std::string_view name) {
    std::string out = analytics::FitEventName(name);
    // insert reports true only the first time a name is added, which gives one warning for each
    // refused name however often it is sent. The original spelling is stored, so two spellings
    // warn separately.
    if (out.empty() && droppedNames_.insert(std::string(name)).second)
        Debug::LogWarning("Event \"" + std::string(name) +
                          "\" dropped: no letter to start its name, or a reserved prefix "
                          "(firebase_, google_, ga_)");
    return out;
}

void Firebasecall::Event(std::string_view name) {
    // Tested before the name is fitted, so an event sent too early causes no warning about its
    // name either.
    if (!firebaseInitialized) return;
    std::string out = OutgoingName(name);
    if (!out.empty()) FirebaseAnalytics::LogEvent(out);
}

void Firebasecall::Event(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    if (!firebaseInitialized) return;
    std::string out = OutgoingName(name);
    if (out.empty()) return;
    // The first parameters in the caller's order stay and the rest go. The vector was taken by
    // value, so the caller's own list is not changed.
    if (parameters.size() > FirebaseAnalytics::kMaxParameters)
        parameters.erase(parameters.begin() + FirebaseAnalytics::kMaxParameters, parameters.end());
    // Only text is cut; numbers and other values pass as they are.
    for (auto& p : parameters)
        if (auto* text = std::get_if<std::string>(&p.value))
            *text = analytics::CutText(*text, FirebaseAnalytics::kMaxValueLength);
    FirebaseAnalytics::LogEvent(out, parameters);
}

void Firebasecall::OnDependencyCheck(DependencyStatus status) {
    dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        // Nothing is ever sent and no remote value applied in this run.
        fetchOutcome_ = "unavailable";
        Debug::LogError(std::string("Could not resolve all Firebase dependencies: ") +
                        DependencyStatusName(status));
        return;
    }
    InitializeFirebase();
}

void Firebasecall::InitializeFirebase() {
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    FirebaseAnalytics::SetUserProperty(FirebaseAnalytics::UserPropertySignUpMethod, "Google");
    // Set before the defaults and the fetch, so events go out without waiting for remote values
    // and even if the fetch fails.
    firebaseInitialized = true;
    (void)FirebaseAnalytics::DefaultAppName();
    // Emptied first so that running this again would not list the keys twice.
    defaults.clear();
    for (const auto& key : kKeys) defaults.emplace_back(key.name, key.inAppDefault);
    Ref<Firebasecall> self = this;
    // The fetch starts from the callback of the defaults, so the two requests run one after the
    // other.
    RemoteConfig::SetDefaultsAsync(defaults, [self] {
        if (auto* f = self.get()) f->FetchDataAsync();
    });
}

void Firebasecall::FetchDataAsync() {
    Ref<Firebasecall> self = this;
    // Expiry 0: the server is always asked.
    RemoteConfig::FetchAsync(0, [self](const TaskResult& fetch) {
        if (auto* f = self.get()) f->FetchComplete(fetch);
    });
}

void Firebasecall::FetchComplete(const TaskResult& fetch) {
    // These two only write a log line. What happens next depends on the fetch status read below.
    if (fetch.cancelled)
        Debug::Log("Fetch canceled.");
    else if (fetch.faulted)
        Debug::Log("Fetch encountered an error.");
    const ConfigInfo info = RemoteConfig::Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success: {
            fetchOutcome_ = "activating";
            Ref<Firebasecall> self = this;
            // The bool is ignored and the values are read either way. info is captured by value
            // because this method has returned by the time the callback may run.
            RemoteConfig::ActivateAsync([self, info](bool) {
                auto* f = self.get();
                if (!f) return;
                Debug::Log("Remote data loaded and ready (last fetch time " + SecondsText(info.fetchTime) +
                           ").");
                f->GetRemoteData();
                // Set after the copying, so a reader who sees "applied" finds the statics already
                // updated.
                f->fetchOutcome_ = "applied";
            });
            break;
        }
        case LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case FetchFailureReason::Throttled:
                    fetchOutcome_ = "throttled";
                    Debug::Log("Fetch throttled until " + SecondsText(info.throttledEndTime));
                    break;
                case FetchFailureReason::Error:
                    fetchOutcome_ = "error";
                    Debug::Log("Fetch failed for unknown reason");
                    break;
                case FetchFailureReason::Other:
                    fetchOutcome_ = "failed";
                    break;
            }
            // Comes after the inner switch on purpose: it replaces the reason stored there, so a
            // cancelled fetch is not reported as an error.
            if (fetch.cancelled) fetchOutcome_ = "cancelled";
            break;
        case LastFetchStatus::Pending:
            fetchOutcome_ = "pending";
            Debug::Log("Latest Fetch call still pending.");
            break;
    }
}

void Firebasecall::GetRemoteData() {
    for (const auto& key : kKeys) {
        const ConfigValue value = RemoteConfig::GetValue(key.name);
        if (value.source == ConfigValueSource::Static) continue;  // no value at all: keep
        // Stays false both for a value that does not read as the key's type and for a number out
        // of range. An AutoMissionPanel of 5 reads as a number but is below 11, so no setter runs
        // and the old interval stays.
        bool ok = false;
        if (key.flag) {
            if (auto v = value.AsBool()) {
                key.setFlag(*this, *v);
                ok = true;
            }
        } else if (auto v = value.AsLong(); v && *v >= key.min && *v <= key.max) {
            key.setWhole(*this, *v);
            ok = true;
        }
        if (ok) continue;
        // Built only for a refused value, for example: "UnlockMode" = "7" is not 0, 1 or 2;
        // keeping, followed by the value in force.
        const std::string why = "\"" + std::string(key.name) + "\" = \"" + value.StringValue() +
                                "\" is not " + key.accepts + "; keeping " + ParamText(key.inForce());
        // The in-app defaults are ours ("AutoMissionPanel" 0 leaves the built-in period); only
        // what the server sent is worth a warning.
        if (value.source == ConfigValueSource::Remote)
            Debug::LogWarning("Remote value " + why);
        else
            Debug::Log("In-app default " + why);
    }
    // Must follow the loop, which may just have set isFailOverAds. The start is marked as done
    // only when a mediator exists, so a later call can still make it, and a repeated call does not
    // start the adverts twice.
    if (isFailOverAds && !adsStarted_)
        if (auto* mediator = AdsMediatorManagerQN::instance.get()) {
            adsStarted_ = true;
            mediator->InitializaAds();
        }
}

EventParams Firebasecall::RemoteValuesInForce() {
    EventParams values;
    // Read from the targets, so before a fetch this lists the values the game started with.
    for (const auto& key : kKeys) values.emplace_back(key.name, key.inForce());
    return values;
}
