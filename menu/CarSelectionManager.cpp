#include "menu/CarSelectionManager.h"

#include "platform/Log.h"

void CarSelectionManager::Awake() { NOT_BUILT(); }

void CarSelectionManager::OnEnable() { NOT_BUILT(); }

void CarSelectionManager::Start() { NOT_BUILT(); }

void CarSelectionManager::Update() { NOT_BUILT(); }

void CarSelectionManager::ShowCar(int val) { NOT_BUILT(); }

void CarSelectionManager::OnNextPressed() { NOT_BUILT(); }

void CarSelectionManager::OnBackPressed() { NOT_BUILT(); }

void CarSelectionManager::BuyCar() { NOT_BUILT(); }

void CarSelectionManager::WatchCountVideoToUnlock() { NOT_BUILT(); }

void CarSelectionManager::CheckCharacterCountAfterVideo() { NOT_BUILT(); }

void CarSelectionManager::WatchVideoToTry() { NOT_BUILT(); }

void CarSelectionManager::TryCar() { NOT_BUILT(); }

void CarSelectionManager::FreeGems() { NOT_BUILT(); }

void CarSelectionManager::FreeGemsVideoWatched() { NOT_BUILT(); }

void CarSelectionManager::FreeGold() { NOT_BUILT(); }

void CarSelectionManager::FreeGoldVideoWatched() { NOT_BUILT(); }

void CarSelectionManager::Success_purchase() { NOT_BUILT(); }

void CarSelectionManager::Success_AllCarPurchase() { NOT_BUILT(); }

void CarSelectionManager::Offsuccess() { NOT_BUILT(); }

void CarSelectionManager::LoadGameplay() { NOT_BUILT(); }

void CarSelectionManager::BackToMainCanvas() { NOT_BUILT(); }

Routine CarSelectionManager::LoadGameplayRoutine() {
    NOT_BUILT();
    co_return;
}
