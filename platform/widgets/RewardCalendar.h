#pragma once
// A seven-day reward calendar with timed rewards. One day can be claimed per
// calendar day; the claimable day moves on by one each day a claim is made
// (day 7 is followed by day 1), and, with resetOnMissedDay, back to day 1
// after a day without a claim. A claim can be doubled once by the doubled
// close (after a rewarded video). Timed rewards come round in table order,
// one every `timedIntervalSeconds`.
//
// Stored under keys starting "Calendar_": the day number of the last daily
// claim, the day claimed then (1..7), the next timed reward and when the
// last one was claimed.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/EventList.h"

class GameObject;

class RewardCalendar : public Behaviour {
public:
    static constexpr int kDays = 7;
    static constexpr const char* kLastDayKey = "Calendar_LastClaimDay";
    static constexpr const char* kStreakKey = "Calendar_Streak";
    static constexpr const char* kTimedIndexKey = "Calendar_TimedIndex";
    static constexpr const char* kTimedLastKey = "Calendar_TimedLastClaim";

    struct Reward {
        std::string unit;
        int reward = 0;
    };

    // Seconds since the epoch; the system clock when unset (tests set it).
    std::function<long long()> nowSeconds;
    // Where the player's day begins, relative to UTC.
    int utcOffsetSeconds = 0;
    bool resetOnMissedDay = false;
    // Set by content.
    std::vector<Reward> timedRewards;
    long long timedIntervalSeconds = 3600;
    // Shown by Open, hidden by the closes (optional).
    Ref<GameObject> panel;

    // Day number 1..7 of each daily claim (twice for a doubled one).
    EventList<int> onDailyClaim;
    // Index into timedRewards of each timed claim.
    EventList<int> onTimedClaim;

    // Days since the epoch, in the player's day.
    long long Today() const;
    // The day claimable today, or the one already claimed today (1..7).
    int CurrentDay() const;
    bool CanClaimToday() const;
    bool ClaimedToday() const;
    // Claims today's day: returns it (1..7), or 0 when today is already claimed.
    int ClaimToday();
    // After a claim: whether it may still be doubled.
    bool doubleOffered() const { return doubleOfferDay_ != 0; }
    // Closes the panel with the claim doubled: today's claim is raised once
    // more (claimed first if it was not yet). Does nothing more when there is
    // nothing to double.
    void CloseDoubled();
    void Open();
    void Close();
    bool isOpen() const { return open_; }

    int NextTimedIndex() const;
    long long SecondsUntilTimed() const;
    bool CanClaimTimed() const;
    // Claims the next timed reward: returns its index, or -1.
    int ClaimTimed();
    // The table's entry, or an empty reward (with an error line) for a bad index.
    Reward GetReward(int index) const;

private:
    long long Now() const;
    void ShowPanel(bool show);

    int doubleOfferDay_ = 0;
    long long doubleOfferToday_ = 0;
    bool open_ = false;
};
