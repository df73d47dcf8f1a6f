#pragma once
// Logs the timed-reward calendar's claims; grants nothing.
#include "platform/Component.h"

class IntegrationTimedRewards : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The timed-reward calendar's claim event.
    void OnClaimTimedReward(int index);
};
