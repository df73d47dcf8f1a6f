#include "level/Rewardpanel.h"

#include <string>

#include "core/PrefsManager.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace {
constexpr float kCreditDelay = 2.0f;
constexpr float kHideDelay = 4.0f;
}  // namespace

void Rewardpanel::SetValues(int Coins) {
    reward = Coins;
    if (auto* t = GainPointsText.get()) t->text = "+" + std::to_string(Coins);
    // Hiding ends the earlier pop-up's routine; its amount is paid now instead
    // of being lost (OnDisable), so every amount shown is paid exactly once.
    GameObject* go = gameObject();
    if (go->activeSelf()) go->SetActive(false);
    PayPending();
    go->SetActive(true);
    pending = Coins;
    if (go->activeInHierarchy())
        StartCoroutine(CreditRoutine());
    else
        PayPending();  // under a hidden parent: nothing would ever pay it
}

void Rewardpanel::OnDisable() { PayPending(); }

void Rewardpanel::PayPending() {
    const int coins = pending;
    pending = 0;
    if (coins == 0) return;
    if (auto* ui = UiManager::instance.get())
        ui->UpdateCoins(coins);
    else
        PrefsManager::AddGold(coins);
}

Routine Rewardpanel::CreditRoutine() {
    co_await wait_seconds(kCreditDelay);
    PayPending();
    co_await wait_seconds(kHideDelay);
    gameObject()->SetActive(false);
}
