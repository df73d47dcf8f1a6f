/*
 * Plays the sound, moves the burst to the coin and pays at once; a missing sound, burst or UI does
 * not stop the payment.
 */
#include "level/CoinPickup.h"

#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "level/UiManager.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace {
// Coin.cpp keeps the same amount for coins paid without a burst; change both together.
constexpr int kCoinValue = 100;
}

void CoinPickup::StartAnim(Transform* Obj) {
    if (auto* sm = SoundManager::instance.get()) sm->CoinPick();
    if (auto* blast = BlastCoins.get()) {
        if (Obj) blast->transform()->SetPosition(Obj->position());
        blast->Play("coin");
    }
    PrefsManager::AddGold(kCoinValue);
    if (auto* ui = UiManager::instance.get()) ui->UpdateCoins(0);
}
