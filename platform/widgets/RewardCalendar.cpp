/*
 * Runs two independent claim tracks, one daily and one timed, whose progress is read from Prefs at
 * each query. For the daily track, Today turns the clock into a day number, CanClaimToday compares
 * it with the stored one, and CurrentDay works out which of the seven days is due. Both claim
 * methods save their progress before raising their event. The offer to double a claim is held in
 * memory only, so it does not outlive this object.
 */
#include "platform/widgets/RewardCalendar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/SafeIndex.h"
#include "platform/store/KeyValueStore.h"

namespace {
constexpr long long kDaySeconds = 86400;

// Rounds down where C++ division rounds towards zero, so a time of -1 second falls on day -1 and
// not on day 0.
long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Stored as text: the time does not fit the store's 32-bit integers for ever.
bool ReadLong(const char* key, long long& out) {
    if (!Prefs::HasKey(key)) return false;
    std::string s = Prefs::GetString(key);
    try {
        size_t used = 0;
        long long v = std::stoll(s, &used);
        // std::stoll stops at the first character it cannot use, so "12x" would otherwise pass as
        // 12.
        if (used != s.size()) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

long long RewardCalendar::Now() const {
    if (nowSeconds) return nowSeconds();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

long long RewardCalendar::Today() const { return FloorDiv(Now() + utcOffsetSeconds, kDaySeconds); }

bool RewardCalendar::CanClaimToday() const {
    if (!Prefs::HasKey(kLastDayKey)) return true;
    // A clock set back before the last claim claims nothing until that day has passed.
    return Today() > Prefs::GetInt(kLastDayKey);
}

bool RewardCalendar::ClaimedToday() const {
    return Prefs::HasKey(kLastDayKey) && Today() == Prefs::GetInt(kLastDayKey);
}

int RewardCalendar::CurrentDay() const {
    if (!Prefs::HasKey(kLastDayKey)) return 1;
    int last = Mathf::Clamp(Prefs::GetInt(kStreakKey, 0), 0, kDays);
    // Nothing is due, so this is the day already claimed; the lower bound covers a stored streak
    // of 0.
    if (!CanClaimToday()) return std::max(1, last);
    // With the last claim on day number 100, a claim on 101 carries on and one on 102 starts over.
    // The sum is done in 64 bits so that it cannot overflow.
    if (resetOnMissedDay && Today() > static_cast<long long>(Prefs::GetInt(kLastDayKey)) + 1) return 1;
    // Day 3 is followed by 4, and 7 % 7 + 1 brings day 7 back to 1.
    return last % kDays + 1;
}

int RewardCalendar::ClaimToday() {
    if (!CanClaimToday()) return 0;
    // Must be read before the keys are written: once today is stored, CurrentDay returns the
    // previous streak instead of the next day.
    int day = CurrentDay();
    // Written before anyone hears of the claim, so a listener cannot claim twice.
    Prefs::SetInt(kLastDayKey, static_cast<int>(Today()));
    Prefs::SetInt(kStreakKey, day);
    Prefs::Save();
    doubleOfferDay_ = day;
    doubleOfferToday_ = Today();
    onDailyClaim.Invoke(day);
    return day;
}

void RewardCalendar::CloseDoubled() {
    // Listeners may destroy this calendar, so the reference is checked again after each event.
    Ref<RewardCalendar> self(this);
    // An offer lapses when the day changes; today's claim can then be made and doubled instead.
    if (doubleOfferDay_ != 0 && doubleOfferToday_ != Today()) doubleOfferDay_ = 0;
    if (doubleOfferDay_ == 0 && CanClaimToday()) ClaimToday();
    if (!self.get()) return;
    if (int day = doubleOfferDay_; day != 0) {
        // Cleared before the event, so a listener calling CloseDoubled again cannot raise the same
        // claim a third time.
        doubleOfferDay_ = 0;
        onDailyClaim.Invoke(day);
    }
    if (self.get()) ShowPanel(false);
}

void RewardCalendar::Open() { ShowPanel(true); }

void RewardCalendar::Close() {
    doubleOfferDay_ = 0;
    ShowPanel(false);
}

void RewardCalendar::ShowPanel(bool show) {
    open_ = show;
    if (auto* p = panel.get()) p->SetActive(show);
}

int RewardCalendar::NextTimedIndex() const {
    if (timedRewards.empty()) return -1;
    int n = static_cast<int>(timedRewards.size());
    int i = Prefs::GetInt(kTimedIndexKey, 0);
    // Fits any stored index to the present table: with 5 entries, 7 gives 2 and -1 gives 4.
    return ((i % n) + n) % n;
}

long long RewardCalendar::SecondsUntilTimed() const {
    long long last = 0;
    // With no readable time stored, the first reward is ready at once.
    if (!ReadLong(kTimedLastKey, last)) return 0;
    long long now = Now();
    // Clock set back: wait out the interval from the stored time.
    if (now < last) return last - now + timedIntervalSeconds;
    return std::max(0LL, last + timedIntervalSeconds - now);
}

bool RewardCalendar::CanClaimTimed() const { return !timedRewards.empty() && SecondsUntilTimed() == 0; }

int RewardCalendar::ClaimTimed() {
    if (!CanClaimTimed()) return -1;
    int index = NextTimedIndex();
    Prefs::SetString(kTimedLastKey, std::to_string(Now()));
    Prefs::SetInt(kTimedIndexKey, (index + 1) % static_cast<int>(timedRewards.size()));
    Prefs::Save();
    onTimedClaim.Invoke(index);
    return index;
}

RewardCalendar::Reward RewardCalendar::GetReward(int index) const {
    if (const Reward* r = At(timedRewards, index, "RewardCalendar.timedRewards")) return *r;
    return {};
}
