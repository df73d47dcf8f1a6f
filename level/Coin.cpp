#include "level/Coin.h"

#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "level/CoinPickup.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

namespace {
constexpr int kCoinValue = 100;
}

void Coin::OnTriggerEnter(Collider& other) {
    // Deactivated at the first touch, so a second contact in the same step finds it gone.
    if (!gameObject()->activeSelf()) return;
    if (other.gameObject()->layer != Layers::PlayerCar) return;
    gameObject()->SetActive(false);
    UiManager* ui = UiManager::instance.get();
    if (CoinPickup* burst = ui ? ui->CoinAnim.get() : nullptr) {
        burst->StartAnim(transform());
    } else {
        // No burst in this scene: the coin still pays.
        PrefsManager::AddGold(kCoinValue);
        if (ui) ui->UpdateCoins(0);
    }
}
