#include "menu/MainMenuManager.h"

#include "platform/Log.h"

void MainMenuManager::Awake() { NOT_BUILT(); }

void MainMenuManager::Start() { NOT_BUILT(); }

void MainMenuManager::OnEnable() { NOT_BUILT(); }

void MainMenuManager::OnDisable() { NOT_BUILT(); }

void MainMenuManager::Update() { NOT_BUILT(); }

void MainMenuManager::SelectMode(int modeSelected) { NOT_BUILT(); }

void MainMenuManager::ShowModeSelection() { NOT_BUILT(); }

void MainMenuManager::FreeMode() { NOT_BUILT(); }

void MainMenuManager::CityMode() { NOT_BUILT(); }

void MainMenuManager::UnlockParkingModeOnVideo() { NOT_BUILT(); }

void MainMenuManager::UnlockFreeModeOnVideo() { NOT_BUILT(); }

void MainMenuManager::onclickBackCarselection() { NOT_BUILT(); }

void MainMenuManager::FreeGold() { NOT_BUILT(); }

void MainMenuManager::FreeGoldVideoWatched() { NOT_BUILT(); }

void MainMenuManager::DailyReward2x() { NOT_BUILT(); }

void MainMenuManager::Claim(int Day) { NOT_BUILT(); }

void MainMenuManager::ShowSettingsPanel() { NOT_BUILT(); }

void MainMenuManager::BackfromSettingPannel() { NOT_BUILT(); }

void MainMenuManager::SetGraphicQuality(int value) { NOT_BUILT(); }

void MainMenuManager::SetControlls(int value) { NOT_BUILT(); }

void MainMenuManager::Event_Privacy() { NOT_BUILT(); }

void MainMenuManager::Event_VisitWebsite() { NOT_BUILT(); }

void MainMenuManager::AcceptPolicy() { NOT_BUILT(); }

void MainMenuManager::QuitBtnEvent() { NOT_BUILT(); }

void MainMenuManager::Yes() { NOT_BUILT(); }

void MainMenuManager::No() { NOT_BUILT(); }

void MainMenuManager::MoreGamesEvent() { NOT_BUILT(); }

void MainMenuManager::RateUsButtonEvent() { NOT_BUILT(); }

void MainMenuManager::PlayButtonClickSound() { NOT_BUILT(); }

void MainMenuManager::MediationDebugger() { NOT_BUILT(); }

void MainMenuManager::UnlockModeCardTest(float value) { NOT_BUILT(); }

Routine MainMenuManager::ShowModeCards() {
    NOT_BUILT();
    co_return;
}
