#pragma once
// Coin and gem amounts as the HUD and the reward panels show them.
#include <string>

#include "platform/Component.h"

class CurrencyManager : public Behaviour {
public:
    static inline Ref<CurrencyManager> instance;

    void Awake() override;

    // Three significant digits, truncated, with a magnitude suffix:
    // 1234 -> "1.23K", 12345 -> "12.3K", 123456 -> "123K". Below 1000 as is.
    static std::string GetSuffix(long long num);
    // Reward panels: one decimal with "K" from 1000, with "M" from 1000000.
    static std::string CompactAmount(int v);
    // Gem balances: one decimal with "K" from 1000, no larger unit.
    static std::string CompactGems(int v);
    // Challenge timers: "mm:ss" of the remaining seconds.
    static std::string TimerFormat(float remainingSeconds);
};
