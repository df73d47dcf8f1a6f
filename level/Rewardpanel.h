#pragma once
// The small coin pop-up: shows "+amount" and credits it two seconds later.
#include "platform/Component.h"

class Text;

class Rewardpanel : public Behaviour {
public:
    Ref<Text> GainPointsText;
    int reward = 0;

    void SetValues(int Coins);
    // An amount shown but not yet credited is credited here.
    void OnDisable() override;

private:
    // Shown and not yet credited.
    int pending = 0;

    void PayPending();
    Routine CreditRoutine();
};
