#include "level/UiManager.h"

#include "platform/Log.h"

void UiManager::Awake() { NOT_BUILT(); }

void UiManager::Start() { NOT_BUILT(); }

void UiManager::OnDisable() { NOT_BUILT(); }

void UiManager::LevelComplete() { NOT_BUILT(); }

void UiManager::LevelFail() { NOT_BUILT(); }

void UiManager::RestartScene() { NOT_BUILT(); }

void UiManager::Next() { NOT_BUILT(); }

void UiManager::Home() { NOT_BUILT(); }

Routine UiManager::LoadScene(std::string scene, bool ShowAd) {
    NOT_BUILT();
    co_return;
}

void UiManager::PauseGame() { NOT_BUILT(); }

void UiManager::Resume() { NOT_BUILT(); }

void UiManager::SkipIntro() { NOT_BUILT(); }

void UiManager::DontShowIntro() { NOT_BUILT(); }

void UiManager::OnClickBackToOpenWorldWin() { NOT_BUILT(); }

void UiManager::OnClickBackToOpenWorldFail() { NOT_BUILT(); }

void UiManager::EndMissionBackToOW() { NOT_BUILT(); }

void UiManager::OpenWorldMissionComplete(int RewardGold, int RewardGems) { NOT_BUILT(); }

void UiManager::OpenWorldMissionFail() { NOT_BUILT(); }

void UiManager::RepairVehicle() { NOT_BUILT(); }

void UiManager::RepairVideoWatched() { NOT_BUILT(); }

void UiManager::OnclickresawnCar() { NOT_BUILT(); }

void UiManager::RewardCar(int Index) { NOT_BUILT(); }

void UiManager::OnclickRewardClaimed() { NOT_BUILT(); }

void UiManager::EmitCoins(Transform* Source) { NOT_BUILT(); }

void UiManager::ModeEvent(const std::string& ModeName, ProgressionStatus status,
                          const std::string& LevelStatus, int CurrentLevel) {
    NOT_BUILT();
}

void UiManager::RestartEvent() { NOT_BUILT(); }

void UiManager::OnClickContinueOW() { NOT_BUILT(); }

void UiManager::TurnOnRateUsAfterDelay() { NOT_BUILT(); }

void UiManager::UpdateCoins(int coins) { NOT_BUILT(); }

void UiManager::UpdateDistanceTxt(float distance) { NOT_BUILT(); }

void UiManager::checkTarget() { NOT_BUILT(); }

void UiManager::UpdateCar(TVX_CarController* newcar) { NOT_BUILT(); }

void UiManager::EnableMiniMap() { NOT_BUILT(); }

void UiManager::OpenBigMap() { NOT_BUILT(); }

void UiManager::CloseBigMap() { NOT_BUILT(); }

void UiManager::IsFullMap(bool toggle) { NOT_BUILT(); }

void UiManager::OnclickMobileButton() { NOT_BUILT(); }

void UiManager::EnableMobileAnim() { NOT_BUILT(); }

void UiManager::DisableMobileAnim() { NOT_BUILT(); }

void UiManager::disableMob() { NOT_BUILT(); }

void UiManager::OffMobile() { NOT_BUILT(); }

void UiManager::StartHuntingChallenge(float ChallengeDuration) { NOT_BUILT(); }

void UiManager::UpdateHuntingScore(int Collected, int Total) { NOT_BUILT(); }

void UiManager::FinishHuntingChallenge(bool Completed) { NOT_BUILT(); }

void UiManager::OnclickRetryHuntingMission() { NOT_BUILT(); }

void UiManager::OnClickBackToOWFailHunting() { NOT_BUILT(); }

void UiManager::StartContainerChallenge(float ChallengeDuration) { NOT_BUILT(); }

void UiManager::CCUpdateDistance(float amount) { NOT_BUILT(); }

void UiManager::ContainerChallenegeFinish() { NOT_BUILT(); }

void UiManager::DeactiveCarControls() { NOT_BUILT(); }

void UiManager::OnClickStartDemolishMode() { NOT_BUILT(); }

void UiManager::OnclickStartChallengeLevel() { NOT_BUILT(); }

void UiManager::OnClickStartParkingMode() { NOT_BUILT(); }

void UiManager::OnclickStartCheckPointMission() { NOT_BUILT(); }

void UiManager::OnClickStartArenaMode() { NOT_BUILT(); }

void UiManager::onClickStartCityMode() { NOT_BUILT(); }

void UiManager::OnClickStartHuntingChallenge() { NOT_BUILT(); }

bool UiManager::OnMessage(std::string_view name) {
    NOT_BUILT();
    return false;
}

Routine UiManager::WinPanelRoutine() {
    NOT_BUILT();
    co_return;
}

Routine UiManager::AutoRestartRoutine() {
    NOT_BUILT();
    co_return;
}

Routine UiManager::BackToFreeRoamRoutine() {
    NOT_BUILT();
    co_return;
}

Routine UiManager::SlowMotionRoutine() {
    NOT_BUILT();
    co_return;
}

Routine UiManager::ChallengeCountdown(Ref<Text> timerText, float duration, std::function<void()> timeUp) {
    NOT_BUILT();
    co_return;
}

Routine UiManager::FinishHuntingRoutine(bool Completed) {
    NOT_BUILT();
    co_return;
}
