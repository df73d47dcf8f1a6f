#pragma once
// Pays the timed-reward calendar's claims in coins or gems, by their unit.
#include <cstdint>

#include "platform/Component.h"

class RewardCalendar;

class IntegrationTimedRewards : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The timed-reward calendar's claim event.
    void OnClaimTimedReward(int index);

private:
    Ref<RewardCalendar> calendar_;
    uint64_t listener_ = 0;
};
