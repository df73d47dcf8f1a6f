/*
 * Simulates two ad networks, a primary one addressed by unit id and a fall-back one that hands out
 * ad objects, with delays, fill chances and payouts read from settings. Requests change one shared
 * state and leave their outcome to a later call through After, so listeners hear of it outside the
 * lock. Full-screen adverts of both networks compete for a single slot, which TakeSlot fills and
 * EndShow empties, while banner and rectangle views live apart from it. Primary loads need a
 * finished Initialise, which in turn needs an SDK key. A network's Reset raises its generation,
 * and its delayed loads and initialisations from before that then drop out.
 */
#include "platform/services/AdNetworks.h"

#include <limits>
#include <mutex>

#include "platform/Log.h"
#include "platform/ScreenCover.h"
#include "platform/Time.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/Settings.h"

using dw::services::After;

// Defined here and only declared in the header, so code outside this file cannot make a Key and
// with it an ad. The constructor itself must stay reachable for make_shared.
struct FallbackAd::Key {};

// The network's side of a fall-back advert.
struct FallbackAdAccess {
    // Destroy writes this flag under the state mutex, so read it with that lock held.
    static bool destroyed(const FallbackAd& ad) { return ad.destroyed_; }
    // Returned by reference so that FallbackFinish can move the callback out of the ad.
    static std::function<void(const AdReward&)>& onEarned(FallbackAd& ad) { return ad.onEarned_; }
};

namespace {

// Fill draws come from their own generator so adverts never shift the game's.
struct Rng {
    uint64_t state = 1;
    // SplitMix64: the state steps by a fixed odd constant and a mixed copy is the output. Any seed
    // works, 0 included, and equal seeds replay equal draws.
    double Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Keeps the top 53 bits, as many as a double holds exactly, and scales them into [0, 1): a
        // shifted value of 2^52 gives 0.5.
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    }
};

// The first two are full-screen formats and go through PrimaryLoad and PrimaryShow; the last two
// are views and go through CreateView and LoadView.
enum class PFormat { Interstitial, Rewarded, Banner, MRec };

// This spelling reaches listeners through AdInfo and is a key in the shown counts, so changing it
// is visible outside; LogName's spelling is only for log lines.
const char* FormatName(PFormat f) {
    switch (f) {
        case PFormat::Interstitial:
            return "Interstitial";
        case PFormat::Rewarded:
            return "Rewarded";
        case PFormat::Banner:
            return "Banner";
        case PFormat::MRec:
            return "MREC";
    }
    return "?";
}

const char* LogName(PFormat f) {
    switch (f) {
        case PFormat::Interstitial:
            return "interstitial";
        case PFormat::Rewarded:
            return "rewarded";
        case PFormat::Banner:
            return "banner";
        case PFormat::MRec:
            return "rectangle";
    }
    return "?";
}

// Timers call this when they fire instead of keeping listeners of their own, so an event reaches
// whoever is subscribed at that moment.
PrimaryAdEvents& EventsOf(PFormat f) {
    switch (f) {
        case PFormat::Interstitial:
            return PrimaryAdNetwork::interstitial;
        case PFormat::Rewarded:
            return PrimaryAdNetwork::rewarded;
        case PFormat::Banner:
            return PrimaryAdNetwork::banner;
        case PFormat::MRec:
            return PrimaryAdNetwork::mrec;
    }
    return PrimaryAdNetwork::interstitial;
}

// A unit is idle, loading or ready; the two flags are not set together. A filled load makes it
// ready and a successful show makes it idle again.
struct PrimaryUnit {
    PFormat format = PFormat::Interstitial;
    bool loading = false;
    bool ready = false;
};

struct View {
    AdViewState state;
    // Tells a view from an earlier one created under the same unit id, so that the earlier one's
    // pending loads can be recognised and dropped.
    uint64_t serial = 0;
};

// The one full-screen advert on screen, of either network.
struct Slot {
    bool active = false;
    // Set once a skip or close has been scheduled, so a second request before EndShow runs is
    // ignored.
    bool closing = false;
    // Ties a scheduled end to the advert it was meant for. Without it, the timer of a skipped
    // advert could close the next one early.
    uint64_t showId = 0;
    AdSimulation::Showing showing;
    // Run by EndShow after the slot is emptied. A Reset drops it without running it.
    std::function<void(bool watched)> finish;
    std::function<void()> click;
};

// Everything here is guarded by `mutex`, which is never held while a
// notification or callback runs (they may call straight back in).
struct State {
    std::mutex mutex;
    bool simLoaded = false;
    AdSimulation primarySim;
    AdSimulation fallbackSim;
    Rng primaryRng;
    Rng fallbackRng;
    Slot slot;
    // Not put back by either Reset, so a show id is not reused and old timers cannot match a new
    // advert.
    uint64_t showSeq = 0;
    // Network name, then format name, to the number of adverts put on screen.
    std::map<std::string, std::map<std::string, int>> shown;

    // Captured by delayed work when it is scheduled and compared when it runs; a difference means
    // Reset came in between.
    uint64_t primaryGeneration = 0;
    std::string sdkKey;
    bool primaryInitialised = false;
    bool primaryInitialising = false;
    // The transparent comparator lets find take a string_view without building a string first.
    std::map<std::string, PrimaryUnit, std::less<>> units;
    std::map<std::string, View, std::less<>> banners;
    std::map<std::string, View, std::less<>> mrecs;
    uint64_t viewSerial = 0;

    uint64_t fallbackGeneration = 0;
    bool fallbackInitialised = false;
    uint64_t nextAdId = 0;
};

// Built on first use, which the language makes thread-safe, so callers need not care about the
// start-up order of static objects.
State& S() {
    // Never destroyed: late timers may still look at it during exit.
    static State* state = new State();
    return *state;
}

// A setting that is absent leaves the value from base, so the defaults stay in AdSimulation alone.
AdSimulation FromSettings(const std::string& prefix, const AdSimulation& base) {
    AdSimulation s = base;
    s.fillRate = Settings::GetDouble(prefix + "fillRate", s.fillRate);
    s.initDelay = Settings::GetDouble(prefix + "initDelay", s.initDelay);
    s.loadDelay = Settings::GetDouble(prefix + "loadDelay", s.loadDelay);
    s.showSeconds = Settings::GetDouble(prefix + "showSeconds", s.showSeconds);
    s.rewardWhenWatched = Settings::GetBool(prefix + "rewardWhenWatched", s.rewardWhenWatched);
    s.payNextReward = Settings::GetBool(prefix + "payNextReward", s.payNextReward);
    s.revenueUsd = Settings::GetDouble(prefix + "revenueUsd", s.revenueUsd);
    // Goes through a double, which holds whole numbers exactly up to 2^53.
    s.revenueMicros = static_cast<int64_t>(
        Settings::GetDouble(prefix + "revenueMicros", static_cast<double>(s.revenueMicros)));
    s.currency = Settings::GetString(prefix + "currency", s.currency);
    s.networkName = Settings::GetString(prefix + "networkName", s.networkName);
    s.reward.label = Settings::GetString(prefix + "rewardLabel", s.reward.label);
    s.reward.amount = static_cast<int>(Settings::GetDouble(prefix + "rewardAmount", s.reward.amount));
    s.serviceThread = Settings::GetBool(prefix + "serviceThread", s.serviceThread);
    s.seed = static_cast<uint64_t>(Settings::GetDouble(prefix + "seed", static_cast<double>(s.seed)));
    return s;
}

// With the lock held.
void LoadSimLocked(State& s) {
    // Settings may log; that never calls back in here.
    s.primarySim = FromSettings("ads.max.simulation.", AdSimulation{});
    s.fallbackSim = FromSettings("ads.admob.simulation.", AdSimulation{});
    s.primaryRng.state = s.primarySim.seed;
    // Both networks start from the same default seed; the XOR gives them different sequences, so
    // their fills do not succeed and fail in step.
    s.fallbackRng.state = s.fallbackSim.seed ^ 0x5DEECE66Dull;
    s.simLoaded = true;
}

// Call with the lock held. Settings are read on first use and then kept, so values changed through
// AdSimulation stay until LoadFromSettings or the network's Reset reads them again.
void EnsureSim(State& s) {
    if (!s.simLoaded) LoadSimLocked(s);
}

// A rate of 1 or more, or of 0 or less, is decided without a draw and leaves the generator where
// it was. At 0.25, a draw of 0.1 fills and one of 0.6 does not.
bool Fills(const AdSimulation& sim, Rng& rng) {
    if (sim.fillRate >= 1) return true;
    if (sim.fillRate <= 0) return false;
    return rng.Next() < sim.fillRate;
}

// Whether a rewarded advert that ends now pays; uses up payNextReward.
bool Pays(AdSimulation& sim, bool watched) {
    // Call with the lock held, as this may change sim. With payNextReward set, an advert closed
    // early still pays, once; the next one closed early does not.
    bool pay = watched && sim.rewardWhenWatched;
    if (sim.payNextReward) {
        sim.payNextReward = false;
        pay = true;
    }
    return pay;
}

std::string ErrorText(const AdError& e) { return std::to_string(e.code) + " " + e.message; }

AdError NoFill() { return {AdError::NoFill, "no fill"}; }
AdError NotReady() { return {AdError::NotReady, "no advert is ready"}; }
AdError AlreadyShowing() { return {AdError::AlreadyShowing, "another advert is on screen"}; }
AdError NotInitialised() { return {AdError::NotInitialised, "the network is not initialised"}; }
AdError InvalidUnit() { return {AdError::InvalidUnitId, "empty unit id"}; }
AdError NoNetwork() { return {AdError::NoNetwork, "no network connection"}; }

// Only "none" against "any" counts, as the game's own check does.
bool Online() { return Application::internetReachability != Application::Reachability::NotReachable; }

// Ends the advert on screen if it is still `showId`.
void EndShow(uint64_t showId, bool watched) {
    std::function<void(bool)> finish;
    {
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Several ends can be scheduled for one advert, such as its own timer and a skip. The
        // first one wins and the rest stop here, so the close is reported once.
        if (!s.slot.active || s.slot.showId != showId) return;
        finish = std::move(s.slot.finish);
        // The slot is emptied before finish runs, so a listener told of the close can show the
        // next advert straight away.
        s.slot = Slot{};
        ScreenCover::Set(false);
    }
    if (finish) finish(watched);
}

// With the lock held: puts an advert on screen and schedules its end.
uint64_t TakeSlot(State& s, const AdSimulation& sim, AdSimulation::Showing showing,
                  std::function<void(bool)> finish, std::function<void()> click) {
    // The caller must have checked that the slot is free; a showing advert would be overwritten
    // here and its finish lost.
    uint64_t id = ++s.showSeq;
    showing.shownAt = Time::realtimeAsDouble;
    // A negative showSeconds means the advert never ends by itself and cannot be skipped;
    // CloseShowing or Reset has to remove it.
    const bool timed = sim.showSeconds >= 0;
    const double forever = std::numeric_limits<double>::infinity();
    // With showSeconds 5 and a start at 100, skipping is allowed from 105 and the advert closes
    // itself kSelfCloseSeconds after that.
    showing.skippableAt = timed ? showing.shownAt + sim.showSeconds : forever;
    showing.closesAt = timed ? showing.skippableAt + AdSimulation::kSelfCloseSeconds : forever;
    // Reads the names before they are moved into the slot below. The count goes up at the start,
    // however the advert ends.
    ++s.shown[showing.network][showing.format];
    s.slot = Slot{true, false, id, std::move(showing), std::move(finish), std::move(click)};
    ScreenCover::Set(true);
    // Running to its own end counts as watched, the same as a skip.
    if (timed) After(sim.showSeconds + AdSimulation::kSelfCloseSeconds, [id] { EndShow(id, true); });
    return id;
}

// ---------------------------------------------------------------- primary

AdInfo MakeInfo(const State& s, PFormat format, std::string_view unit, std::string_view placement) {
    // Revenue is left at its default; callers fill it in only where an impression is paid for.
    AdInfo info;
    info.adUnitId = std::string(unit);
    info.formatName = FormatName(format);
    info.networkName = s.primarySim.networkName;
    info.placement = std::string(placement);
    return info;
}

// Reports through the format's loaded or loadFailed event, never directly to the caller.
void PrimaryLoad(PFormat format, std::string_view unitView) {
    std::string unit(unitView);
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureSim(s);
    if (unit.empty()) {
        Debug::LogWarning(std::string("primary ad network: ") + LogName(format) + " load without a unit id");
        // Deferred even though the outcome is known, because the lock is held here and a listener
        // that called back in would block on it.
        After(0, [format] { EventsOf(format).loadFailed.Invoke("", InvalidUnit()); });
        return;
    }
    PrimaryUnit& u = s.units[unit];
    // A unit takes the format of its latest load call; PrimaryReady and PrimaryShow refuse it
    // under any other.
    u.format = format;
    // The load already under way will report for this call too, so two quick calls give one event.
    if (u.loading) return;
    // An unused advert is kept and announced again, without a new draw or delay.
    if (u.ready) {
        AdInfo info = MakeInfo(s, format, unit, {});
        After(0, [format, info] { EventsOf(format).loaded.Invoke(info); });
        return;
    }
    if (!s.primaryInitialised) {
        Debug::LogWarning(std::string("primary ad network: ") + LogName(format) + " " + MaskId(unit) +
                          " requested before initialisation");
        After(0, [format, unit] { EventsOf(format).loadFailed.Invoke(unit, NotInitialised()); });
        return;
    }
    u.loading = true;
    uint64_t generation = s.primaryGeneration;
    After(s.primarySim.loadDelay, [format, unit, generation] {
        State& st = S();
        bool filled, online;
        AdInfo info;
        {
            std::lock_guard<std::mutex> l(st.mutex);
            // After a Reset the unit table was emptied; going on would put the old unit back and
            // tell new listeners about it.
            if (st.primaryGeneration != generation) return;
            PrimaryUnit& pu = st.units[unit];
            pu.loading = false;
            online = Online();
            // The connection is tested when the load ends, not when it starts. Being offline fails
            // it without using up a draw.
            filled = online && Fills(st.primarySim, st.primaryRng);
            pu.ready = filled;
            info = MakeInfo(st, format, unit, {});
        }
        if (filled) {
            Debug::Log(std::string("primary ad network: ") + LogName(format) + " " + MaskId(unit) +
                       " loaded");
            EventsOf(format).loaded.Invoke(info);
        } else {
            AdError e = online ? NoFill() : NoNetwork();
            Debug::Log(std::string("primary ad network: ") + LogName(format) + " " + MaskId(unit) +
                       " failed to load (" + ErrorText(e) + ")");
            EventsOf(format).loadFailed.Invoke(unit, e);
        }
    });
}

// Being offline only hides a ready advert: the unit keeps its ready flag and reports true again
// once the connection returns.
bool PrimaryReady(PFormat format, std::string_view unit) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.units.find(unit);
    return it != s.units.end() && it->second.format == format && it->second.ready && Online();
}

void PrimaryFinish(PFormat format, AdInfo info, bool watched) {
    bool pay = false;
    AdReward reward;
    // Only rewarded adverts ask Pays, so an interstitial that closes does not use up
    // payNextReward.
    if (format == PFormat::Rewarded) {
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        pay = Pays(s.primarySim, watched);
        reward = s.primarySim.reward;
    }
    // The reward comes before hidden, so a listener acting on the close already knows whether it
    // was paid. Both run after the lock is released.
    if (pay) EventsOf(format).rewardReceived.Invoke(info, reward);
    EventsOf(format).hidden.Invoke(info);
}

void PrimaryShow(PFormat format, std::string_view unitView, std::string_view placement) {
    std::string unit(unitView);
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureSim(s);
    AdInfo info = MakeInfo(s, format, unit, placement);
    auto it = s.units.find(unit);
    bool ready = it != s.units.end() && it->second.format == format && it->second.ready && Online();
    if (!ready || s.slot.active) {
        // An advert that is missing or offline reports NotReady even while another is on screen;
        // AlreadyShowing means this one could have been shown.
        AdError e = ready ? AlreadyShowing() : NotReady();
        Debug::Log(std::string("primary ad network: ") + LogName(format) + " " + MaskId(unit) +
                   " cannot be shown (" + ErrorText(e) + ")");
        After(0, [format, info, e] { EventsOf(format).displayFailed.Invoke(info, e); });
        return;
    }
    // A show uses the advert up, and another needs a new load. The refusals above return before
    // this, so a refused advert stays ready.
    it->second.ready = false;
    // Set before info is copied into the callbacks below, so the click, hide and payment events
    // all carry it.
    info.revenue = s.primarySim.revenueUsd;
    AdSimulation::Showing showing{"primary", FormatName(format), std::string(placement), 0,
                                  format == PFormat::Rewarded};
    TakeSlot(
        s, s.primarySim, std::move(showing),
        [format, info](bool watched) { PrimaryFinish(format, info, watched); },
        [format, info] { EventsOf(format).clicked.Invoke(info); });
    After(0, [format, info] {
        EventsOf(format).displayed.Invoke(info);
        EventsOf(format).revenuePaid.Invoke(info);
    });
}

// The result refers into the shared state, so use it only while the lock is held.
std::map<std::string, View, std::less<>>& ViewsOf(State& s, PFormat f) {
    return f == PFormat::Banner ? s.banners : s.mrecs;
}

// A banner or rectangle view's load; one that fails tries again a while later,
// as the network's views refresh themselves.
constexpr double kViewRetrySeconds = 30;

// One attempt, run after the delay. A failure schedules the next with the same generation and
// serial; a success schedules nothing more.
void LoadView(PFormat format, const std::string& unit, uint64_t generation, uint64_t serial, double delay) {
    After(delay, [format, unit, generation, serial] {
        State& st = S();
        bool filled, online, impression = false;
        AdInfo info;
        double loadDelay;
        {
            std::lock_guard<std::mutex> l(st.mutex);
            if (st.primaryGeneration != generation) return;
            auto& views = ViewsOf(st, format);
            auto it = views.find(unit);
            // Creating the view again gives it a new serial, which stops the old chain of retries;
            // otherwise two chains would load the same view.
            if (it == views.end() || it->second.serial != serial) return;
            online = Online();
            filled = online && Fills(st.primarySim, st.primaryRng);
            it->second.state.loaded = filled;
            info = MakeInfo(st, format, unit, {});
            // A view that fills while visible has its impression here. One that fills while hidden
            // gets it from SetViewVisible when it is shown.
            if (filled && it->second.state.visible) {
                impression = true;
                ++it->second.state.impressions;
                info.revenue = st.primarySim.revenueUsd;
            }
            // Copied under the lock because the retry below is scheduled after it is released.
            loadDelay = st.primarySim.loadDelay;
        }
        if (!filled) {
            AdError e = online ? NoFill() : NoNetwork();
            Debug::Log(std::string("primary ad network: ") + LogName(format) + " " + MaskId(unit) +
                       " failed to load (" + ErrorText(e) + ")");
            EventsOf(format).loadFailed.Invoke(unit, e);
            // With a loadDelay of 2 the next attempt ends 32 seconds from now.
            LoadView(format, unit, generation, serial, kViewRetrySeconds + loadDelay);
            return;
        }
        EventsOf(format).loaded.Invoke(info);
        if (impression) EventsOf(format).revenuePaid.Invoke(info);
    });
}

void CreateView(PFormat format, std::string_view unitView, AdViewPosition position, Color background,
                std::map<std::string, std::string> extra) {
    std::string unit(unitView);
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureSim(s);
    View& v = ViewsOf(s, format)[unit];
    // Creating a view under a known unit id replaces it: it starts hidden and unloaded, with its
    // impressions back at zero.
    v.state =
        AdViewState{unit, position, background, std::move(extra), FormatName(format), false, false, 0, false};
    v.serial = ++s.viewSerial;
    // This failure is not retried: a view created before initialisation stays unloaded until it is
    // created again.
    if (unit.empty() || !s.primaryInitialised) {
        AdError e = unit.empty() ? InvalidUnit() : NotInitialised();
        Debug::LogWarning(std::string("primary ad network: ") + LogName(format) + " " + MaskId(unit) +
                          " not loaded (" + ErrorText(e) + ")");
        After(0, [format, unit, e] { EventsOf(format).loadFailed.Invoke(unit, e); });
        return;
    }
    LoadView(format, unit, s.primaryGeneration, v.serial, s.primarySim.loadDelay);
}

void SetViewVisible(PFormat format, std::string_view unit, bool visible) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto& views = ViewsOf(s, format);
    auto it = views.find(unit);
    if (it == views.end()) {
        Debug::LogWarning(std::string("primary ad network: no ") + LogName(format) + " " + MaskId(unit) +
                          " was created");
        return;
    }
    AdViewState& v = it->second.state;
    // Showing a visible view again is no new impression.
    if (v.visible == visible) return;
    v.visible = visible;
    // Each change from hidden to visible counts if the view is loaded and online, so show, hide,
    // show on a loaded view adds two impressions.
    if (!visible || !v.loaded || !Online()) return;
    ++v.impressions;
    AdInfo info = MakeInfo(s, format, unit, {});
    info.revenue = s.primarySim.revenueUsd;
    After(0, [format, info] { EventsOf(format).revenuePaid.Invoke(info); });
}

std::optional<AdViewState> ViewState(PFormat format, std::string_view unit) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto& views = ViewsOf(s, format);
    auto it = views.find(unit);
    if (it == views.end()) return std::nullopt;
    AdViewState v = it->second.state;
    // Worked out on the copy at the time of asking, since the connection can change without
    // anything updating the stored view.
    v.onScreen = v.loaded && v.visible && Online();
    return v;
}

// ---------------------------------------------------------------- fall-back

// Fall-back callbacks come from the service thread unless the simulation says otherwise.
void Deliver(std::function<void()> fn) {
    // Takes the lock only to read the setting, so callers must not hold it. That is why code that
    // does hold it goes through After first.
    bool thread;
    {
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        EnsureSim(s);
        thread = s.fallbackSim.serviceThread;
    }
    if (thread)
        dw::services::OnServiceThread(std::move(fn));
    else
        fn();
}

// The formats that can pay a reward; for the others the earned callback is left uncalled.
bool IsRewardedFormat(FallbackAdFormat f) {
    return f == FallbackAdFormat::Rewarded || f == FallbackAdFormat::RewardedInterstitial;
}

// Unlike PrimaryLoad, this does not ask whether the network is initialised and does not merge
// repeated calls: two calls for one unit can give two ads.
void FallbackLoad(FallbackAdFormat format, std::string_view unitView, FallbackAdLoaded done) {
    std::string unit(unitView);
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureSim(s);
    // Points to a string literal, so the delayed lambda can keep the bare pointer.
    const char* name = FallbackAdFormatName(format);
    if (unit.empty()) {
        Debug::LogWarning(std::string("fall-back ad network: ") + name + " load without a unit id");
        After(0, [done] {
            Deliver([done] {
                if (done) done(nullptr, InvalidUnit());
            });
        });
        return;
    }
    uint64_t generation = s.fallbackGeneration;
    After(s.fallbackSim.loadDelay, [format, unit, done, generation, name] {
        State& st = S();
        std::shared_ptr<FallbackAd> ad;
        const bool online = Online();
        {
            std::lock_guard<std::mutex> l(st.mutex);
            // After a Reset, done is not called at all, not even with an error.
            if (st.fallbackGeneration != generation) return;
            if (online && Fills(st.fallbackSim, st.fallbackRng))
                ad = std::make_shared<FallbackAd>(FallbackAd::Key{}, format, unit, ++st.nextAdId);
        }
        const AdError error = online ? NoFill() : NoNetwork();
        if (ad) {
            Debug::Log(std::string("fall-back ad network: ") + name + " " + MaskId(unit) + " loaded");
        } else {
            Debug::Log(std::string("fall-back ad network: ") + name + " " + MaskId(unit) +
                       " failed to load (" + ErrorText(error) + ")");
        }
        // The capture keeps the new ad alive until done receives it; from then on it lives only as
        // long as the caller holds it.
        Deliver([done, ad, error] {
            if (!done) return;
            if (ad)
                done(ad, std::nullopt);
            else
                done(nullptr, error);
        });
    });
}

void FallbackFinish(const std::weak_ptr<FallbackAd>& weak, bool watched) {
    auto ad = weak.lock();
    // The ad is gone if its owner let go of it while it was on screen; then neither a reward nor a
    // close is reported.
    if (!ad) return;
    bool pay = false;
    AdReward reward;
    std::function<void(const AdReward&)> onEarned;
    {
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (FallbackAdAccess::destroyed(*ad)) return;
        if (IsRewardedFormat(ad->format())) {
            pay = Pays(s.fallbackSim, watched);
            reward = s.fallbackSim.reward;
            // Moved out under the lock, so the callback runs at most once and the ad no longer
            // holds what it captured.
            onEarned = std::move(FallbackAdAccess::onEarned(*ad));
        }
    }
    // Reward and close share one delivery, which keeps the reward first. Capturing ad keeps it
    // alive until the events have run.
    Deliver([ad, pay, reward, onEarned] {
        if (pay && onEarned) onEarned(reward);
        ad->fullScreenClosed.Invoke();
    });
}

}  // namespace

// ---------------------------------------------------------------- public

std::string MaskId(std::string_view id) {
    // Short ids are hidden whole, as their last four characters would be the entire id. "abcd"
    // becomes "****" and "abcdef" becomes "**cdef".
    if (id.size() <= 4) return std::string(id.size(), '*');
    std::string out(id.size() - 4, '*');
    out.append(id.substr(id.size() - 4));
    return out;
}

AdSimulation& AdSimulation::Primary() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureSim(s);
    return s.primarySim;
}

AdSimulation& AdSimulation::Fallback() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureSim(s);
    return s.fallbackSim;
}

// Discards changes made to either simulation and restarts both generators from their seeds, so the
// fill draws begin again.
void AdSimulation::LoadFromSettings() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    LoadSimLocked(s);
}

std::optional<AdSimulation::Showing> AdSimulation::OnScreen() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.slot.active) return std::nullopt;
    return s.slot.showing;
}

bool AdSimulation::SkipShowing() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.slot.active || s.slot.closing) return false;
    // The small margin absorbs rounding, so a skip at the very moment it becomes allowed is not
    // refused.
    if (Time::realtimeAsDouble + 1e-9 < s.slot.showing.skippableAt) return false;
    s.slot.closing = true;
    uint64_t id = s.slot.showId;
    // Counts as watched, so a rewarded advert can pay. The advert's own timer still fires later
    // and finds its show id gone.
    After(0, [id] { EndShow(id, true); });
    return true;
}

std::map<std::string, std::map<std::string, int>> AdSimulation::ShownCounts() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.shown;
}

// Closes at any moment, skippable or not, and counts as not watched: a rewarded advert then pays
// only through payNextReward.
void AdSimulation::CloseShowing() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.slot.active || s.slot.closing) return;
    s.slot.closing = true;
    uint64_t id = s.slot.showId;
    After(0, [id] { EndShow(id, false); });
}

void AdSimulation::ClickShowing() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.slot.active || !s.slot.click) return;
    // Passes a copy and leaves the slot alone, so an advert can be clicked more than once and
    // stays on screen.
    After(0, s.slot.click);
}

void PrimaryAdNetwork::SetSdkKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().sdkKey = std::string(key);
}

void PrimaryAdNetwork::Initialise() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureSim(s);
    if (s.sdkKey.empty()) {
        Debug::LogError("primary ad network: no SDK key set; not initialising");
        return;
    }
    // A repeated call raises the event again, so a listener added after the first one still gets
    // its answer.
    if (s.primaryInitialised) {
        After(0, [] { initialised.Invoke(); });
        return;
    }
    // The initialisation under way will raise the event for this call as well.
    if (s.primaryInitialising) return;
    s.primaryInitialising = true;
    uint64_t generation = s.primaryGeneration;
    After(s.primarySim.initDelay, [generation] {
        {
            State& st = S();
            std::lock_guard<std::mutex> l(st.mutex);
            if (st.primaryGeneration != generation) return;
            st.primaryInitialising = false;
            st.primaryInitialised = true;
            Debug::Log("primary ad network: initialised with key " + MaskId(st.sdkKey));
        }
        // Raised after the flag is set and the lock released, so listeners can start loading from
        // inside the event.
        initialised.Invoke();
    });
}

bool PrimaryAdNetwork::IsInitialised() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().primaryInitialised;
}

void PrimaryAdNetwork::LoadInterstitial(std::string_view id) { PrimaryLoad(PFormat::Interstitial, id); }
bool PrimaryAdNetwork::IsInterstitialReady(std::string_view id) {
    return PrimaryReady(PFormat::Interstitial, id);
}
void PrimaryAdNetwork::ShowInterstitial(std::string_view id, std::string_view placement) {
    PrimaryShow(PFormat::Interstitial, id, placement);
}
void PrimaryAdNetwork::LoadRewardedAd(std::string_view id) { PrimaryLoad(PFormat::Rewarded, id); }
bool PrimaryAdNetwork::IsRewardedAdReady(std::string_view id) { return PrimaryReady(PFormat::Rewarded, id); }
void PrimaryAdNetwork::ShowRewardedAd(std::string_view id, std::string_view placement) {
    PrimaryShow(PFormat::Rewarded, id, placement);
}

void PrimaryAdNetwork::CreateBanner(std::string_view id, AdViewPosition position, Color background,
                                    std::map<std::string, std::string> extra) {
    CreateView(PFormat::Banner, id, position, background, std::move(extra));
}
void PrimaryAdNetwork::ShowBanner(std::string_view id) { SetViewVisible(PFormat::Banner, id, true); }
void PrimaryAdNetwork::HideBanner(std::string_view id) { SetViewVisible(PFormat::Banner, id, false); }
void PrimaryAdNetwork::CreateMRec(std::string_view id, AdViewPosition position, Color background,
                                  std::map<std::string, std::string> extra) {
    CreateView(PFormat::MRec, id, position, background, std::move(extra));
}
void PrimaryAdNetwork::ShowMRec(std::string_view id) { SetViewVisible(PFormat::MRec, id, true); }
void PrimaryAdNetwork::HideMRec(std::string_view id) { SetViewVisible(PFormat::MRec, id, false); }
std::optional<AdViewState> PrimaryAdNetwork::BannerView(std::string_view id) {
    return ViewState(PFormat::Banner, id);
}
std::optional<AdViewState> PrimaryAdNetwork::MRecView(std::string_view id) {
    return ViewState(PFormat::MRec, id);
}
// Collects the ids first because ViewState takes the lock itself. A view removed in between is
// left out. Banners come first, each group in order of unit id.
std::vector<AdViewState> PrimaryAdNetwork::Views() {
    std::vector<std::string> banners, mrecs;
    {
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        for (auto& [unit, view] : s.banners) banners.push_back(unit);
        for (auto& [unit, view] : s.mrecs) mrecs.push_back(unit);
    }
    std::vector<AdViewState> out;
    for (auto& unit : banners)
        if (auto v = ViewState(PFormat::Banner, unit)) out.push_back(*v);
    for (auto& unit : mrecs)
        if (auto v = ViewState(PFormat::MRec, unit)) out.push_back(*v);
    return out;
}

void PrimaryAdNetwork::Reset() {
    {
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        ++s.primaryGeneration;
        s.sdkKey.clear();
        s.primaryInitialised = false;
        s.primaryInitialising = false;
        s.units.clear();
        s.banners.clear();
        s.mrecs.clear();
        // Only this network's advert is removed, and without its finish, so no hidden event or
        // reward follows. A fall-back advert stays on screen.
        if (s.slot.active && s.slot.showing.network == "primary") {
            s.slot = Slot{};
            ScreenCover::Set(false);
        }
        s.shown.erase("primary");
        s.primarySim = FromSettings("ads.max.simulation.", AdSimulation{});
        s.primaryRng.state = s.primarySim.seed;
    }
    initialised.RemoveAllListeners();
    // Fresh event sets drop the old listeners, so whoever needs events must subscribe again after
    // a Reset.
    for (PrimaryAdEvents* e : {&interstitial, &rewarded, &banner, &mrec}) *e = PrimaryAdEvents{};
}

// Used in logs and also as the format key of the shown counts, where the primary network uses
// FormatName's spelling instead.
const char* FallbackAdFormatName(FallbackAdFormat format) {
    switch (format) {
        case FallbackAdFormat::Interstitial:
            return "interstitial";
        case FallbackAdFormat::Rewarded:
            return "rewarded";
        case FallbackAdFormat::RewardedInterstitial:
            return "rewarded interstitial";
        case FallbackAdFormat::AppOpen:
            return "app-open";
    }
    return "?";
}

FallbackAd::FallbackAd(const Key&, FallbackAdFormat format, std::string adUnitId, uint64_t id)
    : format_(format), adUnitId_(std::move(adUnitId)), id_(id) {}

// Does not look at the slot, so Show can still fail with AlreadyShowing after this returned true.
bool FallbackAd::CanShowAd() const {
    std::lock_guard<std::mutex> lock(S().mutex);
    return !shown_ && !destroyed_ && Online();
}

void FallbackAd::Show(std::function<void(const AdReward&)> onEarned) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureSim(s);
    // Timers hold the ad weakly, so a pending event does not keep alive an ad its owner has
    // dropped.
    std::weak_ptr<FallbackAd> weak = weak_from_this();
    const char* name = FallbackAdFormatName(format_);
    if (shown_ || destroyed_ || !Online() || s.slot.active) {
        AdError e = (shown_ || destroyed_ || !Online()) ? NotReady() : AlreadyShowing();
        Debug::Log(std::string("fall-back ad network: ") + name + " " + MaskId(adUnitId_) +
                   " cannot be shown (" + ErrorText(e) + ")");
        After(0, [weak, e] {
            if (auto ad = weak.lock()) Deliver([ad, e] { ad->fullScreenFailed.Invoke(e); });
        });
        return;
    }
    // An ad can be shown once. A refusal for lack of a connection or a taken slot returns before
    // this, so that ad may be tried again.
    shown_ = true;
    onEarned_ = std::move(onEarned);
    AdSimulation::Showing showing{
        "fallback", FallbackAdFormatName(format_), {}, 0, IsRewardedFormat(format_)};
    TakeSlot(
        s, s.fallbackSim, std::move(showing), [weak](bool watched) { FallbackFinish(weak, watched); },
        [weak] {
            if (auto ad = weak.lock()) Deliver([ad] { ad->clicked.Invoke(); });
        });
    AdValue value{s.fallbackSim.revenueMicros, s.fallbackSim.currency};
    After(0, [weak, value] {
        auto ad = weak.lock();
        if (!ad) return;
        // One delivery for all three keeps their order: opened, impression, paid.
        Deliver([ad, value] {
            ad->fullScreenOpened.Invoke();
            ad->impressionRecorded.Invoke();
            ad->paid.Invoke(value);
        });
    });
}

// Does not take the advert off the screen. It still runs to its end and frees the slot, but
// FallbackFinish then sees the flag and reports nothing.
void FallbackAd::Destroy() {
    {
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        destroyed_ = true;
        onEarned_ = nullptr;
    }
    paid.RemoveAllListeners();
    impressionRecorded.RemoveAllListeners();
    clicked.RemoveAllListeners();
    fullScreenOpened.RemoveAllListeners();
    fullScreenClosed.RemoveAllListeners();
    fullScreenFailed.RemoveAllListeners();
}

// Each call waits its own delay and has its own onComplete, even when the network is already
// initialised. A Reset during the wait means onComplete is not called.
void FallbackAdNetwork::Initialise(std::function<void()> onComplete) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureSim(s);
    uint64_t generation = s.fallbackGeneration;
    After(s.fallbackSim.initDelay, [generation, onComplete] {
        {
            State& st = S();
            std::lock_guard<std::mutex> l(st.mutex);
            if (st.fallbackGeneration != generation) return;
            if (!st.fallbackInitialised) Debug::Log("fall-back ad network: initialised");
            st.fallbackInitialised = true;
        }
        Deliver([onComplete] {
            if (onComplete) onComplete();
        });
    });
}

bool FallbackAdNetwork::IsInitialised() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().fallbackInitialised;
}

// The request is ignored here and in the loads below; unit id and format decide the outcome.
void FallbackAdNetwork::LoadInterstitial(std::string_view id, const AdRequest&, FallbackAdLoaded done) {
    FallbackLoad(FallbackAdFormat::Interstitial, id, std::move(done));
}
void FallbackAdNetwork::LoadRewarded(std::string_view id, const AdRequest&, FallbackAdLoaded done) {
    FallbackLoad(FallbackAdFormat::Rewarded, id, std::move(done));
}
void FallbackAdNetwork::LoadRewardedInterstitial(std::string_view id, const AdRequest&,
                                                 FallbackAdLoaded done) {
    FallbackLoad(FallbackAdFormat::RewardedInterstitial, id, std::move(done));
}
void FallbackAdNetwork::LoadAppOpen(std::string_view id, AdOrientation, const AdRequest&,
                                    FallbackAdLoaded done) {
    FallbackLoad(FallbackAdFormat::AppOpen, id, std::move(done));
}

// Runs the listeners directly on the calling thread, not through Deliver, so the serviceThread
// setting has no effect on it.
void FallbackAdNetwork::RaiseAppState(AppState state) { appStateChanged.Invoke(state); }

bool FallbackAdNetwork::IsServiceThread() { return dw::services::IsServiceThread(); }

void FallbackAdNetwork::Reset() {
    {
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        ++s.fallbackGeneration;
        s.fallbackInitialised = false;
        // Leaves a primary advert on screen. Ads already handed out belong to their callers and
        // are not touched, so an unused one can still be shown.
        if (s.slot.active && s.slot.showing.network == "fallback") {
            s.slot = Slot{};
            ScreenCover::Set(false);
        }
        s.shown.erase("fallback");
        s.fallbackSim = FromSettings("ads.admob.simulation.", AdSimulation{});
        s.fallbackRng.state = s.fallbackSim.seed ^ 0x5DEECE66Dull;
    }
    appStateChanged.RemoveAllListeners();
}
