/*
 * Start launches a coroutine that waits one second and then ends; nothing follows it.
 */
#pragma once
// Holds the daily-reward pop-up.
#include "platform/Component.h"

class GameObject;

class DailyRewardsRef : public Behaviour {
public:
    Ref<GameObject> dailyrewardPopUp;

    void Start() override;

    void checkDailyReward();

private:
    Routine StartDelay();
};
