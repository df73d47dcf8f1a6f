#pragma once
// The reward calendar's timed-reward panel: the next reward, the time until
// it can be claimed, the claim button (interactable only then) and a line
// naming what the last claim gave. The calendar does the claiming.
#include <cstdint>
#include <string>

#include "platform/Component.h"

class Button;
class RewardCalendar;
class Text;

class TimedRewardView : public Behaviour {
public:
    Ref<RewardCalendar> calendar;
    Ref<Text> rewardText;
    Ref<Text> countdownText;
    Ref<Button> claimButton;
    Ref<Text> claimedText;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // "01:59:07": hours, minutes and seconds of a wait (negative reads 0).
    static std::string FormatWait(long long seconds);
    // "25 gems": an amount and its unit.
    static std::string RewardCaption(int amount, const std::string& unit);

private:
    void Refresh();
    uint64_t listener_ = 0;
    Ref<RewardCalendar> listened_;
};
