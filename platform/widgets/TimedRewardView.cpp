/*
 * Polls the calendar every frame and writes the reward, countdown and button state from its
 * answers. The line about the last claim is driven by an event instead: OnEnable subscribes to
 * onTimedClaim and OnDisable unsubscribes, so it changes only for claims made while the view is
 * enabled.
 */
#include "platform/widgets/TimedRewardView.h"

#include <cstdio>

#include "platform/UI.h"
#include "platform/widgets/RewardCalendar.h"

std::string TimedRewardView::FormatWait(long long seconds) {
    if (seconds < 0) seconds = 0;
    char buf[32];
    // Hours do not wrap into days: 90061 seconds reads "25:01:01".
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buf;
}

std::string TimedRewardView::RewardCaption(int amount, const std::string& unit) {
    return std::to_string(amount) + " " + unit;
}

void TimedRewardView::OnEnable() {
    if (auto* cal = calendar.get()) {
        Ref<TimedRewardView> self = this;
        Ref<RewardCalendar> from = cal;
        // Captures checked references, not raw pointers, so a call after either object is gone
        // does nothing.
        listener_ = cal->onTimedClaim.AddListener([self, from](int index) {
            auto* view = self.get();
            auto* c = from.get();
            if (!view || !c) return;
            const RewardCalendar::Reward r = c->GetReward(index);
            SetText(view->claimedText, "You got " + RewardCaption(r.reward, r.unit) + "!");
        });
        // Remembered apart from `calendar`, so OnDisable unsubscribes from the right object even
        // if that field has been changed meanwhile.
        listened_ = cal;
    }
    SetText(claimedText, "");
    Refresh();
}

void TimedRewardView::OnDisable() {
    if (auto* cal = listened_.get()) cal->onTimedClaim.RemoveListener(listener_);
    listened_.reset();
    listener_ = 0;
}

void TimedRewardView::Update() { Refresh(); }

void TimedRewardView::Refresh() {
    auto* cal = calendar.get();
    const int next = cal ? cal->NextTimedIndex() : -1;
    // Reached with no calendar or with an empty reward table.
    if (next < 0) {
        SetText(rewardText, "");
        SetText(countdownText, "No reward today");
        if (auto* b = claimButton.get()) b->interactable = false;
        return;
    }
    const RewardCalendar::Reward r = cal->GetReward(next);
    SetText(rewardText, RewardCaption(r.reward, r.unit));
    const bool ready = cal->CanClaimTimed();
    SetText(countdownText,
            ready ? "Ready to claim" : "Next reward in " + FormatWait(cal->SecondsUntilTimed()));
    if (auto* b = claimButton.get()) b->interactable = ready;
}
