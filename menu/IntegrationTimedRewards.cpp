/*
 * Listens to the calendar's timed claims while enabled and looks up each claimed reward in that
 * same calendar. The calendar and listener number stored by OnEnable are what OnDisable needs to
 * unsubscribe.
 */
#include "menu/IntegrationTimedRewards.h"

#include <string>

#include "core/PrefsManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/widgets/RewardCalendar.h"

void IntegrationTimedRewards::OnEnable() {
    auto* calendar = FindObjectOfType<RewardCalendar>(true);
    if (!calendar) return;
    // The callback goes through a Ref and checks it, so a claim does nothing once the component
    // cannot be reached.
    Ref<IntegrationTimedRewards> self = this;
    listener_ = calendar->onTimedClaim.AddListener([self](int index) {
        if (auto* t = self.get()) t->OnClaimTimedReward(index);
    });
    calendar_ = calendar;
}

void IntegrationTimedRewards::OnDisable() {
    if (auto* calendar = calendar_.get()) calendar->onTimedClaim.RemoveListener(listener_);
    calendar_.reset();
    listener_ = 0;
}

void IntegrationTimedRewards::OnClaimTimedReward(int index) {
    auto* calendar = calendar_.get();
    // A claim made while no calendar is stored pays nothing, because the amount comes from there.
    if (!calendar) return;
    const RewardCalendar::Reward reward = calendar->GetReward(index);
    Debug::Log(reward.unit);
    Debug::Log(std::to_string(reward.reward));
    // What the panel offered is paid, in the unit it named.
    if (reward.unit == "coins") {
        PrefsManager::AddGold(reward.reward);
    } else if (reward.unit == "gems") {
        PrefsManager::AddGems(reward.reward);
    } else {
        Debug::LogWarning("timed reward " + std::to_string(index) + " has the unit \"" + reward.unit +
                          "\", neither coins nor gems: it pays nothing");
    }
}
