/*
 * Counts a text up to an amount in steps with a coin sound. UpdateScore stores the amount, shows 0
 * and starts CountRoutine; on an object inactive in the hierarchy it shows the amount at once
 * instead.
 */
#include "level/MoneyCounterAuto.h"

#include <string>

#include "core/SoundManager.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {
constexpr float kStartDelay = 0.2f;
}

void MoneyCounterAuto::UpdateScore(int value) {
    if (!rewardText.get()) rewardText = GetComponent<Text>();
    addCoins = reward = value;
    Time::timeScale = 1;
    Show(0);
    if (gameObject()->activeInHierarchy()) {
        StartCoroutine(CountRoutine());
    } else {
        tempMoney = value;
        Show(value);
    }
}

void MoneyCounterAuto::Show(int value) {
    if (auto* t = rewardText.get()) t->text = std::to_string(value);
}

Routine MoneyCounterAuto::CountRoutine() {
    co_await wait_seconds(kStartDelay);
    tempMoney = 0;
    // A scene may set no steps: then the amount shows at once.
    const int steps = numOfIteration > 0 ? numOfIteration : 0;
    if (steps > 0) {
        // Integer division leaves a remainder, added after the loop: 100 in 30 steps adds 3 each
        // time, reaches 90, and the last 10 come at the end.
        const int step = addCoins / steps;
        const int rest = addCoins % steps;
        for (int i = 0; i < steps; ++i) {
            tempMoney += step;
            Show(tempMoney);
            if (auto* sm = SoundManager::instance.get()) sm->PlayOneShotSounds(sm->coinSound);
            co_await wait_seconds(rate);
        }
        tempMoney += rest;
    } else {
        tempMoney = addCoins;
    }
    Show(tempMoney);
    Show(reward);
}
