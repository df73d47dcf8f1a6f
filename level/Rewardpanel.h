#pragma once
// The small coin pop-up: shows "+amount" and credits it two seconds later.
#include "platform/Component.h"

class Text;

class Rewardpanel : public Behaviour {
public:
    Ref<Text> GainPointsText;
    int reward = 0;

    void SetValues(int Coins);

private:
    Routine CreditRoutine(int Coins);
};
