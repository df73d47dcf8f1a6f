#pragma once
// A text that counts up to a value in equal steps.
#include "platform/Component.h"

class Text;

class MoneyCounterAuto : public Behaviour {
public:
    Ref<Text> rewardText;  // when unset, the text on this object
    int addCoins = 0;
    int tempMoney = 0;
    int reward = 0;
    int numOfIteration = 30;
    float rate = 0.05f;

    void UpdateScore(int value);

private:
    void Show(int value);
    Routine CountRoutine();
};
