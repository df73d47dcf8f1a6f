/*
 * Turns the game's calls to several analytics, attribution and store-review services into entries
 * handed to Events::Record, with the answers a service would give read from settings and delivered
 * later through After. Reports pass a consent check first; GameAnalytics and ByteBrew also need
 * their Initialize, while the review flow asks for no consent. Each service keeps its state behind
 * its own mutex, which is let go before callbacks or listeners run. ConsentChanged ties the parts
 * together: after the player's answer changes it sends the held Firebase properties and starts or
 * stops the Adjust session. Delayed work for Adjust and reviews carries a generation number, so a
 * reset or a withdrawn consent makes it drop its result.
 */
#include "platform/services/Analytics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/Log.h"
#include "platform/services/Consent.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/Settings.h"

using dw::services::After;

namespace {

// Names warned about once each, so a name sent every frame warns once.
bool FirstTime(std::set<std::string, std::less<>>& seen, std::mutex& m, std::string_view key) {
    // Test and mark are one step under the lock: insert reports true only for a key not yet in the
    // set, so two threads sending the same name cannot both get true.
    std::lock_guard<std::mutex> lock(m);
    return seen.insert(std::string(key)).second;
}

// ---------------------------------------------------------------- consent

struct ConsentNote {
    std::mutex mutex;
    // Shared by all services, so only the first one that drops a report is named in the log.
    // ConsentChanged and FirebaseAnalytics::Reset clear it.
    bool noted = false;
};

// A function-local static is built at first use, so a report sent during another file's static
// initialisation still finds its state. The other state accessors below work the same way.
ConsentNote& CN() {
    static ConsentNote s;
    return s;
}

// Whether reports may go out. The first one dropped for want of consent says
// so once (until the answer changes), so an empty events file explains itself.
bool ConsentAllows(const char* service) {
    if (Consent::Granted()) return true;
    std::lock_guard<std::mutex> lock(CN().mutex);
    if (!CN().noted) {
        CN().noted = true;
        Debug::Log(std::string(service) + ": consent " + ConsentStateName(Consent::State()) +
                   "; analytics and attribution reports are dropped until the player accepts");
    }
    return false;
}

// ---------------------------------------------------------------- Firebase

struct FirebaseState {
    std::mutex mutex;
    // While this is false, events and user properties are discarded outright; properties are not
    // even held for later.
    bool collectionEnabled = true;
    // User properties set before consent, in order; sent once it comes.
    std::vector<std::pair<std::string, std::string>> heldProperties;
    // Holds event names and, under the prefix "params:", names whose parameters were over the
    // limits, so one event can warn once for each reason.
    std::set<std::string, std::less<>> warned;
};

FirebaseState& FB() {
    static FirebaseState s;
    return s;
}

// Takes and releases the Firebase lock by itself. Callers must not hold FB().mutex, because
// std::mutex cannot be locked twice by one thread.
bool CollectionOn() {
    std::lock_guard<std::mutex> lock(FB().mutex);
    return FB().collectionEnabled;
}

// Only warns; LogEvent records the event all the same. Accepted names return before FirstTime and
// so never fill the warned set.
void CheckName(std::string_view name) {
    if (FirebaseAnalytics::AcceptsEventName(name) || !FirstTime(FB().warned, FB().mutex, name)) return;
    Debug::LogWarning("firebase: the service would reject the event name \"" + std::string(name) +
                      "\" (1 to 40 letters, digits or '_', starting with a letter)");
}

// Counts UTF-8 characters, not bytes, by skipping continuation bytes, whose top two bits are 10.
// For "é", stored as C3 A9, C3 masks to C0 and counts, A9 masks to 80 and does not, giving 1.
size_t CharCount(std::string_view text) {
    size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Measures text values only; get_if gives null for the other types. Like CheckName it warns and
// leaves the parameters as they are.
void CheckParameters(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    bool tooLong = false;
    for (auto& p : parameters)
        if (auto* text = std::get_if<std::string>(&p.value))
            tooLong = tooLong || CharCount(*text) > FirebaseAnalytics::kMaxValueLength;
    if (parameters.size() <= FirebaseAnalytics::kMaxParameters && !tooLong) return;
    if (!FirstTime(FB().warned, FB().mutex, "params:" + std::string(name))) return;
    // The limits are spelled out as text here, so a change to kMaxParameters or kMaxValueLength
    // has to be made in this message too.
    Debug::LogWarning("firebase: the service would cut the event \"" + std::string(name) +
                      "\" (at most 25 parameters, text values of at most 100 characters)");
}

// ---------------------------------------------------------------- GameAnalytics, ByteBrew

struct InitState {
    // GameAnalytics and ByteBrew each have their own instance, so a warning from one does not
    // silence the other.
    std::mutex mutex;
    bool initialized = false;
    bool warned = false;
};

InitState& GA() {
    static InitState s;
    return s;
}
InitState& BB() {
    static InitState s;
    return s;
}

// Whether events may go out; warns once when they are dropped for want of initialisation.
bool Ready(InitState& s, const char* service) {
    // Consent comes first, so an event dropped for lack of it does not use up the one warning
    // about initialisation.
    if (!ConsentAllows(service)) return false;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.initialized) return true;
    if (!s.warned) {
        s.warned = true;
        Debug::LogWarning(std::string(service) + ": event dropped: the service is not initialised yet");
    }
    return false;
}

// ---------------------------------------------------------------- Adjust

struct AdjustState {
    std::mutex mutex;
    bool wanted = false;  // Start was asked for; it waits for consent
    // Makes repeated Start calls harmless while a session runs. Withdrawn consent clears it, but
    // leaves `wanted` set so that the session can resume.
    bool started = false;
    // Copied by the delayed attribution callback and compared when it runs; raising it cancels
    // whatever is still pending.
    uint64_t generation = 0;
    // Empty until the delayed callback stores it. It outlives a withdrawn consent, during which
    // GetAttribution hides it, and is dropped by Reset.
    std::optional<AdjustAttribution> attribution;
};

AdjustState& AJ() {
    static AdjustState s;
    return s;
}

// ---------------------------------------------------------------- review

struct ReviewState {
    std::mutex mutex;
    uint64_t generation = 0;
    // Reset does not set this back, so a ticket from before a reset cannot share its id with a
    // newer one. The first id handed out is 1.
    uint64_t nextTicket = 0;
    // Ids handed out and not yet launched; a launch removes its id, so each ticket works once.
    std::set<uint64_t> open;
};

ReviewState& RV() {
    static ReviewState s;
    return s;
}

// Matches the setting against the names from ReviewErrorCodeName, exactly and with case. A
// misspelt value therefore makes the review fail with ErrorUnknown instead of passing as success.
ReviewErrorCode ReviewCodeSetting(const char* key) {
    std::string name = Settings::GetString(key, "NoError");
    for (auto code : {ReviewErrorCode::NoError, ReviewErrorCode::StoreNotFound, ReviewErrorCode::NetworkError,
                      ReviewErrorCode::InvalidRequest, ReviewErrorCode::ErrorUnknown})
        if (name == ReviewErrorCodeName(code)) return code;
    Debug::LogWarning(std::string("review: unknown error code \"") + name + "\" in the setting " + key +
                      "; answering ErrorUnknown");
    return ReviewErrorCode::ErrorUnknown;
}

}  // namespace

// ---------------------------------------------------------------- Firebase analytics

const char* DependencyStatusName(DependencyStatus status) {
    // These names are also the accepted spellings of the setting firebase.dependencyStatus, so
    // renaming one changes which settings are understood.
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

// The status is settled at the call, and only its delivery waits: a setting changed during the
// delay does not alter the answer.
void FirebaseAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    std::string name = Settings::GetString("firebase.dependencyStatus", "Available");
    DependencyStatus status = DependencyStatus::UnavailableOther;
    bool known = false;
    for (auto s : {DependencyStatus::Available, DependencyStatus::UnavailableDisabled,
                   DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableOther})
        if (name == DependencyStatusName(s)) status = s, known = true;
    if (!known)
        Debug::LogWarning("firebase: unknown dependency status \"" + name +
                          "\" in the setting firebase.dependencyStatus; answering UnavailableOther");
    After(Settings::GetDouble("firebase.checkDelay", 0.1), [done, status] {
        if (done) done(status);
    });
}

// Properties held for consent are left alone whichever value is set; ConsentChanged sends them,
// and only while collection is on.
void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(FB().mutex);
    FB().collectionEnabled = enabled;
}

bool FirebaseAnalytics::AnalyticsCollectionEnabled() { return CollectionOn(); }

void FirebaseAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (!CollectionOn()) return;
    if (!ConsentAllows("firebase")) {
        std::lock_guard<std::mutex> lock(FB().mutex);
        auto& held = FB().heldProperties;
        // A later value replaces the earlier one in its old place. Setting level=1, lang=en,
        // level=2 before consent leaves level=2, lang=en, so each name is sent once with its
        // newest value.
        auto it = std::find_if(held.begin(), held.end(), [&](const auto& p) { return p.first == name; });
        if (it != held.end())
            it->second = std::string(value);
        else
            held.emplace_back(std::string(name), std::string(value));
        return;
    }
    Events::Record("firebase", "property", name, {{"value", value}});
}

void FirebaseAnalytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void FirebaseAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    // Collection is tested first, so a game that switched it off does not also get the log line
    // about missing consent.
    if (!CollectionOn() || !ConsentAllows("firebase")) return;
    CheckName(name);
    CheckParameters(name, parameters);
    EventParams params;
    params.reserve(parameters.size());
    // The visitor is compiled for every type the value can hold, so a type added to
    // AnalyticsParameter must also be convertible to EventParam.
    for (auto& p : parameters)
        std::visit([&](const auto& v) { params.emplace_back(p.name, EventParam(v)); }, p.value);
    Events::Record("firebase", "event", name, std::move(params));
}

// Letters are plain ASCII whatever the locale. "level_1" passes; "1level" fails on its first
// character and "ga_x" on its reserved prefix, while "game" passes because the prefixes include
// the underscore. The prefix test respects case.
bool FirebaseAnalytics::AcceptsEventName(std::string_view name) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // The empty test must stay ahead of name[0], which has no character to read in an empty view.
    if (name.empty() || name.size() > kMaxNameLength || !letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    for (std::string_view reserved : {"firebase_", "google_", "ga_"})
        if (name.substr(0, reserved.size()) == reserved) return false;
    return true;
}

// The string lives as long as the program, so callers may keep the reference.
const std::string& FirebaseAnalytics::DefaultAppName() {
    static const std::string name = "[DEFAULT]";
    return name;
}

// Also re-arms the consent note that all services share. The inner block ends the first lock
// before the second is taken, so the two are never held together here.
void FirebaseAnalytics::Reset() {
    {
        std::lock_guard<std::mutex> lock(CN().mutex);
        CN().noted = false;
    }
    std::lock_guard<std::mutex> lock(FB().mutex);
    FB().collectionEnabled = true;
    FB().heldProperties.clear();
    FB().warned.clear();
}

// ---------------------------------------------------------------- GameAnalytics

const char* GAProgressionStatusName(GAProgressionStatus s) {
    switch (s) {
        case GAProgressionStatus::Start:
            return "Start";
        case GAProgressionStatus::Complete:
            return "Complete";
        case GAProgressionStatus::Fail:
            return "Fail";
    }
    return "?";
}

const char* GAAdActionName(GAAdAction a) {
    switch (a) {
        case GAAdAction::Show:
            return "Show";
        case GAAdAction::FailedShow:
            return "FailedShow";
        case GAAdAction::RewardReceived:
            return "RewardReceived";
        case GAAdAction::Clicked:
            return "Clicked";
    }
    return "?";
}

const char* GAAdTypeName(GAAdType t) {
    switch (t) {
        case GAAdType::Interstitial:
            return "Interstitial";
        case GAAdType::RewardedVideo:
            return "RewardedVideo";
        case GAAdType::Banner:
            return "Banner";
    }
    return "?";
}

// Sets a flag and records nothing. Consent is not needed here, since it is checked again for each
// event.
void GameAnalytics::Initialize() {
    std::lock_guard<std::mutex> lock(GA().mutex);
    GA().initialized = true;
}

bool GameAnalytics::IsInitialized() {
    std::lock_guard<std::mutex> lock(GA().mutex);
    // Reads false while consent is missing even though the flag stays set, so a later acceptance
    // makes it true without another Initialize.
    return GA().initialized && Consent::Granted();
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, std::string_view progression) {
    if (!Ready(GA(), "gameanalytics")) return;
    Events::Record("gameanalytics", "progression", progression,
                   {{"status", GAProgressionStatusName(status)}});
}

void GameAnalytics::NewAdEvent(GAAdAction action, GAAdType type, std::string_view sdkName,
                               std::string_view placement) {
    if (!Ready(GA(), "gameanalytics")) return;
    Events::Record("gameanalytics", "ad", placement,
                   {{"action", GAAdActionName(action)}, {"type", GAAdTypeName(type)}, {"sdk", sdkName}});
}

void GameAnalytics::NewDesignEvent(std::string_view eventId) {
    if (!Ready(GA(), "gameanalytics")) return;
    Events::Record("gameanalytics", "design", eventId);
}

void GameAnalytics::NewDesignEvent(std::string_view eventId, double value) {
    if (!Ready(GA(), "gameanalytics")) return;
    Events::Record("gameanalytics", "design", eventId, {{"value", value}});
}

void GameAnalytics::Reset() {
    std::lock_guard<std::mutex> lock(GA().mutex);
    GA().initialized = false;
    GA().warned = false;
}

// ---------------------------------------------------------------- AppMetrica

const char* AppMetricaAdTypeName(AppMetricaAdType t) {
    switch (t) {
        case AppMetricaAdType::Banner:
            return "banner";
        case AppMetricaAdType::Mrec:
            return "mrec";
        case AppMetricaAdType::Interstitial:
            return "interstitial";
        case AppMetricaAdType::Rewarded:
            return "rewarded";
        case AppMetricaAdType::Native:
            return "native";
        case AppMetricaAdType::Other:
            return "other";
    }
    return "other";
}

void AppMetrica::ReportEvent(std::string_view name, std::string_view jsonValue) {
    if (!ConsentAllows("appmetrica")) return;
    // accept checks the text without throwing. An empty value is not valid JSON and warns too; in
    // either case the event is recorded with the text unchanged.
    if (!nlohmann::json::accept(jsonValue))
        Debug::LogWarning("appmetrica: the value of event \"" + std::string(name) + "\" is not valid JSON");
    Events::Record("appmetrica", "event", name, {{"value", jsonValue}});
}

void AppMetrica::ReportAdRevenue(const AppMetricaAdRevenue& r) {
    if (!ConsentAllows("appmetrica")) return;
    // The finite test is needed beside the sign test because NaN < 0 is false. Zero is accepted,
    // and an odd amount is still recorded after the warning.
    if (!std::isfinite(r.amount) || r.amount < 0)
        Debug::LogWarning("appmetrica: ad revenue of " + std::to_string(r.amount) + " is not a sum of money");
    Events::Record("appmetrica", "revenue", "ad_revenue",
                   {{"amount", r.amount},
                    {"currency", r.currency},
                    {"ad_type", AppMetricaAdTypeName(r.adType)},
                    {"ad_network", r.adNetwork},
                    {"ad_unit_id", r.adUnitId},
                    {"placement", r.placementName}});
}

// ---------------------------------------------------------------- Adjust

void Adjust::Start() {
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(AJ().mutex);
        // Set before the consent check, so that a Start refused now is remembered and
        // ConsentChanged can carry it out later.
        AJ().wanted = true;
        if (AJ().started || !Consent::Granted()) return;
        AJ().started = true;
        // Known from an earlier session of this run: it is not announced twice.
        if (AJ().attribution) return;
        generation = AJ().generation;
    }
    // Scheduled after the lock is released, since the callback takes the same mutex. The
    // attribution settings are read when the delay ends, not when Start is called.
    After(Settings::GetDouble("adjust.attributionDelay", 2), [generation] {
        AdjustAttribution a{Settings::GetString("adjust.attribution.network", "Organic"),
                            Settings::GetString("adjust.attribution.campaign"),
                            Settings::GetString("adjust.attribution.creative"),
                            Settings::GetString("adjust.attribution.adgroup")};
        {
            std::lock_guard<std::mutex> lock(AJ().mutex);
            // A Reset or a withdrawn consent during the delay raised the generation, so this
            // result is neither stored, recorded nor announced.
            if (AJ().generation != generation) return;
            AJ().attribution = a;
        }
        Events::Record("adjust", "attribution", "attribution",
                       {{"network", a.network},
                        {"campaign", a.campaign},
                        {"creative", a.creative},
                        {"adgroup", a.adgroup}});
        // Runs after the value is stored and the lock released, so a listener can call
        // GetAttribution, which locks the same mutex, and receive the new value.
        attributionChanged.Invoke(a);
    });
}

void Adjust::TrackAdRevenue(const AdjustAdRevenue& r) {
    if (!ConsentAllows("adjust")) return;
    // A revenue report begins the session if the game has not; when one is already running this
    // does nothing.
    Start();
    Events::Record("adjust", "revenue", r.source,
                   {{"amount", r.amount},
                    {"currency", r.currency},
                    {"network", r.adRevenueNetwork},
                    {"unit", r.adRevenueUnit}});
}

std::optional<AdjustAttribution> Adjust::GetAttribution() {
    // Asking counts as wanting the session, even without consent. The first call usually returns
    // nothing, as the attribution arrives only after the delay.
    Start();
    if (!Consent::Granted()) return std::nullopt;
    std::lock_guard<std::mutex> lock(AJ().mutex);
    return AJ().attribution;
}

void Adjust::Reset() {
    {
        std::lock_guard<std::mutex> lock(AJ().mutex);
        // Raised, not set to zero: a callback still waiting with generation 0 would otherwise
        // match again after the reset and deliver its old result.
        ++AJ().generation;
        AJ().wanted = false;
        AJ().started = false;
        AJ().attribution.reset();
    }
    attributionChanged.RemoveAllListeners();
}

// ---------------------------------------------------------------- ByteBrew

void ByteBrew::Initialize() {
    std::lock_guard<std::mutex> lock(BB().mutex);
    BB().initialized = true;
}

bool ByteBrew::IsInitialized() {
    std::lock_guard<std::mutex> lock(BB().mutex);
    return BB().initialized && Consent::Granted();
}

void ByteBrew::NewCustomEvent(std::string_view name) { NewCustomEvent(name, {}); }

void ByteBrew::NewCustomEvent(std::string_view name,
                              const std::vector<std::pair<std::string, std::string>>& parameters) {
    if (!Ready(BB(), "bytebrew")) return;
    EventParams params;
    // Values arrive as text and stay text; no numbers are parsed from them.
    for (auto& [k, v] : parameters) params.emplace_back(k, v);
    Events::Record("bytebrew", "event", name, std::move(params));
}

void ByteBrew::Reset() {
    std::lock_guard<std::mutex> lock(BB().mutex);
    BB().initialized = false;
    BB().warned = false;
}

// ---------------------------------------------------------------- consent

void dw::services::ConsentChanged() {
    {
        std::lock_guard<std::mutex> lock(CN().mutex);
        // Re-arms the note for either answer, so reports dropped after a later refusal are
        // explained in the log again.
        CN().noted = false;
    }
    if (Consent::Granted()) {
        std::vector<std::pair<std::string, std::string>> held;
        {
            std::lock_guard<std::mutex> lock(FB().mutex);
            // The swap empties the list under the lock and the sending happens outside it. With
            // collection off, the properties stay held for a later call.
            if (FB().collectionEnabled) held.swap(FB().heldProperties);
        }
        for (auto& [name, value] : held) Events::Record("firebase", "property", name, {{"value", value}});
        bool start;
        {
            std::lock_guard<std::mutex> lock(AJ().mutex);
            // Only the decision is made under the lock. Adjust::Start locks the same mutex, so
            // calling it inside this block would deadlock.
            start = AJ().wanted && !AJ().started;
        }
        if (start) Adjust::Start();
        return;
    }
    // Declined (or back to unasked): the session stops and a pending attribution is not delivered.
    std::lock_guard<std::mutex> lock(AJ().mutex);
    // Example: consent starts a session with generation 0 and a refusal raises it to 1. If the
    // player accepts again before the first delay ends, the new callback carries 1 and the old
    // one, still carrying 0, returns, so the attribution is announced once.
    if (AJ().started) {
        AJ().started = false;
        ++AJ().generation;
    }
}

// ---------------------------------------------------------------- in-app review

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    // The review settings are matched against these names as well, so they must stay distinct and
    // stable.
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::StoreNotFound:
            return "StoreNotFound";
        case ReviewErrorCode::NetworkError:
            return "NetworkError";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::ErrorUnknown:
            return "ErrorUnknown";
    }
    return "ErrorUnknown";
}

void ReviewClient::RequestReviewFlow(std::function<void(std::optional<ReviewTicket>, ReviewErrorCode)> done) {
    // The outcome is fixed at the call; the ticket is made only once the delay is over.
    ReviewErrorCode code = ReviewCodeSetting("review.requestError");
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(RV().mutex);
        generation = RV().generation;
    }
    After(Settings::GetDouble("review.delay", 0.5), [done, code, generation] {
        std::optional<ReviewTicket> ticket;
        {
            std::lock_guard<std::mutex> lock(RV().mutex);
            // After a Reset the caller's `done` is not called at all, so nothing should wait on it
            // across a reset.
            if (RV().generation != generation) return;
            if (code == ReviewErrorCode::NoError) {
                // A ticket exists only on success; with any other code `done` receives an empty
                // optional.
                ticket = ReviewTicket{++RV().nextTicket};
                RV().open.insert(ticket->id);
            }
        }
        Events::Record("review", "event", "request_review_flow", {{"error", ReviewErrorCodeName(code)}});
        // The lock is already released, so `done` may go straight on to LaunchReviewFlow.
        if (done) done(ticket, code);
    });
}

void ReviewClient::LaunchReviewFlow(const ReviewTicket& ticket, std::function<void(ReviewErrorCode)> done) {
    ReviewErrorCode configured = ReviewCodeSetting("review.launchError");
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(RV().mutex);
        generation = RV().generation;
    }
    // The id is copied because the caller's ticket may be gone by the time the delayed callback
    // runs.
    uint64_t id = ticket.id;
    After(Settings::GetDouble("review.delay", 0.5), [done, configured, generation, id] {
        ReviewErrorCode code = configured;
        {
            std::lock_guard<std::mutex> lock(RV().mutex);
            if (RV().generation != generation) return;
            // erase returns how many ids it removed. Launching ticket 1 twice removes 1 the first
            // time and answers the configured code; the second removes 0 and answers
            // InvalidRequest, whatever the setting says. A configured failure uses up the ticket
            // too.
            if (RV().open.erase(id) == 0) code = ReviewErrorCode::InvalidRequest;
        }
        Events::Record("review", "event", "launch_review_flow", {{"error", ReviewErrorCodeName(code)}});
        if (done) done(code);
    });
}

void ReviewClient::Reset() {
    std::lock_guard<std::mutex> lock(RV().mutex);
    // Cancels requests and launches still waiting out their delay, while clearing `open` voids
    // tickets already handed out.
    ++RV().generation;
    RV().open.clear();
}
