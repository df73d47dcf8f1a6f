#include "level/UiManager.h"

#include "ads/AdsManager.h"
#include "ads/Data.h"
#include "core/Constant.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "damage/CarDamageController.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "level/LevelCompleteScript.h"
#include "level/LevelManager.h"
#include "level/OWMissionComplete.h"
#include "missions/ContainerLevelsManager.h"
#include "missions/MissionReminder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SafeIndex.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/services/Analytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/widgets/UIParticleEmitter.h"
#include "services/AppmetricaAnalytics.h"
#include "services/Firebasecall.h"

namespace {
constexpr float kPopUpDelay = 1.0f;
constexpr float kPopUpTime = 3.0f;
constexpr float kLoadingTime = 5.6f;
constexpr float kAutoRestartDelay = 4.0f;
constexpr float kFreeRoamReturnTime = 5.0f;
constexpr float kSlowMotionScale = 0.45f;
constexpr float kSlowMotionRealSeconds = 2.0f;
constexpr int kLastCareerIndex = 29;
constexpr int kLastDemolitionIndex = 4;
constexpr int kOWCareerCycle = 15;
constexpr int kOWDemolitionCycle = 5;
constexpr int kDemolitionUnlockCap = 5;

void Show(const Ref<GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}

void RequestInterstitial() {
    if (auto* ads = AdsManager::Insatance.get()) ads->ShowInterstitial();
}

void Click() {
    if (auto* sm = SoundManager::instance.get()) sm->PlayOneShotSounds(sm->click);
}

TVX_CarController* ActiveCar() {
    auto* gpm = GamePlayManager::Instance.get();
    return gpm ? gpm->activePlayerVehicle.get() : nullptr;
}

void HideSpawnedCar() {
    if (auto* lm = LevelManager::instance.get()) Show(lm->currentSpawnedCar, false);
}

// Whether Next() leads anywhere from the current level: a further career or
// demolition level, or home after the last demolition level.
bool NextLeadsSomewhere() {
    const std::string mode = PrefsManager::GetGameMode();
    if (mode == PrefsManager::CareerMode) return PrefsManager::CurrentLevel() < kLastCareerIndex;
    return mode == PrefsManager::DemolitionMode;
}

GAProgressionStatus ToGameAnalytics(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return GAProgressionStatus::Start;
        case ProgressionStatus::Complete:
            return GAProgressionStatus::Complete;
        case ProgressionStatus::Fail:
            break;
    }
    return GAProgressionStatus::Fail;
}
}  // namespace

void UiManager::Awake() {
    Instance = this;
    if (instance.get()) {
        Object::Destroy(gameObject());
        return;
    }
    instance = this;
    if (auto* sm = SoundManager::instance.get()) sm->PlayAudio(sm->BgSound);
    if (PrefsManager::FirstTimeGame() == 0) PrefsManager::SetFirstTimeGame(1);
    const std::string mode = PrefsManager::GetGameMode();
    if (mode == PrefsManager::ArenaMode || mode == PrefsManager::CareerMode) Speedometer = ArenaSpeedometer;
    if (mode == PrefsManager::ArenaMode) Show(StartBlankScreen, true);
}

void UiManager::Start() {
    // A car lent by the car selection lasts this one scene.
    PrefsManager::SetTryCar(0);
    checkTarget();
    UpdateCoins(0);
    if (GameManager::RateUsTime > 0) Invoke("TurnOnRateUsAfterDelay", GameManager::RateUsTime);
}

// UpdateCar is never put on LevelManager::CarUpdatedEvent (setDriveCar calls it
// directly), so there is nothing to take off here.
void UiManager::OnDisable() {}

void UiManager::LevelComplete() {
    Time::timeScale = 1;
    const std::string mode = PrefsManager::GetGameMode();
    const bool fromOpenWorld = PrefsManager::fromOpenWorld() == 1;
    const int level = PrefsManager::CurrentLevel();

    if (mode == PrefsManager::CareerMode) {
        if (fromOpenWorld) {
            int next = PrefsManager::OWCareerUnlockedLevel() + 1;
            PrefsManager::SetOWCareerUnlockedLevel(next >= kOWCareerCycle ? 0 : next);
            ModeEvent(Constant::OWCareerMode, ProgressionStatus::Complete, "Complete", level);
        } else if (PrefsManager::CareerUnlockedLevel() == level + 1) {
            // Only winning the highest open level opens the next one.
            PrefsManager::SetCareerUnlockedLevel(PrefsManager::CareerUnlockedLevel() + 1);
            ModeEvent(PrefsManager::CareerMode, ProgressionStatus::Complete, "Complete", level);
        }
    }
    if (mode == PrefsManager::DemolitionMode) {
        if (fromOpenWorld) {
            int next = PrefsManager::OWDemolitionUnlockLevel() + 1;
            PrefsManager::SetOWDemolitionUnlockLevel(next >= kOWDemolitionCycle ? 0 : next);
            ModeEvent(Constant::OWDemolish, ProgressionStatus::Complete, "Complete", level);
        } else if (PrefsManager::DemolitionUnlockLevel() == level + 1) {
            int next = PrefsManager::DemolitionUnlockLevel() + 1;
            PrefsManager::SetDemolitionUnlockLevel(next > kDemolitionUnlockCap ? kDemolitionUnlockCap : next);
            ModeEvent(PrefsManager::DemolitionMode, ProgressionStatus::Complete, "Complete", level);
        }
    }
    if (fromOpenWorld) {
        // The open-world start point advances once per level won from it and wraps after the last.
        if (auto* lm = LevelManager::instance.get()) {
            const int points = static_cast<int>(lm->OpenWorldLevelsData.size());
            int start = PrefsManager::OpenWorldUnlockLevel();
            if (start < points) ++start;
            if (start >= points) start = 0;
            PrefsManager::SetOpenWorldUnlockLevel(start);
        }
    }
    // Progress must survive a crash of the device, not only of the game.
    Prefs::Save();
    StartCoroutine(WinPanelRoutine());
}

void UiManager::LevelFail() {
    if (isLevelFailed) return;
    const std::string mode = PrefsManager::GetGameMode();
    const bool fromOpenWorld = PrefsManager::fromOpenWorld() == 1;
    const int level = PrefsManager::CurrentLevel();

    if (fromOpenWorld && mode != PrefsManager::OpenWorld) {
        Show(LevelFailHomeButton, false);
        Show(LevelFailBackToOpenWorldButton, true);
        if (mode == PrefsManager::DemolitionMode)
            ModeEvent(Constant::OWDemolish, ProgressionStatus::Fail, "Failed", level);
        else if (mode == PrefsManager::CareerMode)
            ModeEvent(Constant::OWCareerMode, ProgressionStatus::Fail, "Failed", level);
    }
    if (!fromOpenWorld) ModeEvent(mode, ProgressionStatus::Fail, "Failed", level);
    isLevelFailed = true;
    if (mode == PrefsManager::OpenWorld) {
        Show(LevelFailAllButtons, false);
        Show(LevelFailAutoRestart, true);
        StartCoroutine(AutoRestartRoutine());
        ModeEvent(PrefsManager::OpenWorld, ProgressionStatus::Fail, "Failed", 0);
    }
    Show(failPanel, true);
    HideSpawnedCar();
}

void UiManager::RestartScene() {
    Time::timeScale = 1;
    RequestInterstitial();
    if (auto* scene = SceneManager::GetActiveScene()) SceneManager::LoadSceneAsync(scene->buildIndex());
    Click();
}

void UiManager::Next() {
    const std::string mode = PrefsManager::GetGameMode();
    const int level = PrefsManager::CurrentLevel();
    const bool career = mode == PrefsManager::CareerMode && level < kLastCareerIndex;
    const bool demolition = mode == PrefsManager::DemolitionMode && level < kLastDemolitionIndex;
    if (career || demolition) {
        PrefsManager::SetCurrentLevel(level + 1);
        StartCoroutine(LoadScene(GameManager::Gameplay, false));
        Click();
    } else if (mode == PrefsManager::DemolitionMode) {
        Home();
    }
}

void UiManager::Home() {
    StartCoroutine(LoadScene(GameManager::Menu, false));
    Click();
}

Routine UiManager::LoadScene(std::string scene, bool ShowAd) {
    if (ShowAd) RequestInterstitial();
    Show(loading, true);
    co_await wait_seconds(kLoadingTime);
    if (auto* gm = GameManager::instance.get())
        gm->LoadScene(scene);
    else
        Debug::LogWarning("UiManager: no GameManager to load " + scene);
}

void UiManager::PauseGame() {
    Time::timeScale = 0;
    Show(pausePanel, true);
    RequestInterstitial();
    Click();
}

void UiManager::Resume() {
    Time::timeScale = 1;
    Show(pausePanel, false);
    Click();
}

void UiManager::SkipIntro() {
    if (auto* lm = LevelManager::instance.get()) lm->SkipIntro();
}

void UiManager::DontShowIntro() { dontShowIntro = true; }

void UiManager::OnClickBackToOpenWorldWin() {
    // fromOpenWorld stays 1, so the open world is rebuilt at the saved return pose.
    PrefsManager::SetGameMode(PrefsManager::OpenWorld);
    PrefsManager::SetCurrentLevel(PrefsManager::OpenWorldUnlockLevel());
    StartCoroutine(LoadScene(GameManager::Gameplay, true));
    Click();
}

void UiManager::OnClickBackToOpenWorldFail() { OnClickBackToOpenWorldWin(); }

void UiManager::EndMissionBackToOW() {
    RequestInterstitial();
    Show(loading, true);
    auto* lm = LevelManager::instance.get();
    if (lm && lm->CurrentMission == MissionType::Container) {
        // The container prize changes the car and the open world's start: rebuild the scene.
        RestartScene();
        return;
    }
    StartCoroutine(BackToFreeRoamRoutine());
}

void UiManager::OpenWorldMissionComplete(int RewardGold, int RewardGems) {
    auto* panel = OwMissionCompPanel.get();
    if (!panel) return;
    panel->RewardGold = RewardGold;
    panel->RewardGems = RewardGems;
    panel->gameObject()->SetActive(true);
}

void UiManager::OpenWorldMissionFail() { Show(MissionFailPanel, true); }

void UiManager::RepairVehicle() {
    Data::AdType = 6;
    if (auto* ads = AdsManager::Insatance.get()) ads->ShowRewardedAd();
    Click();
}

void UiManager::RepairVideoWatched() {
    if (auto* car = ActiveCar())
        if (auto* health = car->CarDamageControllerSC.get()) health->Repair();
    auto* btn = repairBtn.get();
    if (!btn) return;
    if (btn->transform()->childCount() > 1) btn->transform()->GetChild(1)->gameObject()->SetActive(false);
    if (auto* image = btn->GetComponent<Image>()) image->color = Color::white();
    btn->SetActive(false);
}

void UiManager::OnclickresawnCar() {
    if (auto* car = ActiveCar()) car->RespawnCar();
}

void UiManager::RewardCar(int Index) {
    if (Sprite** picture = At(rewardedCarSprites, Index, "UiManager.rewardedCarSprites"))
        if (auto* image = RewardCarImage.get()) {
            image->sprite = *picture;
            image->SetNativeSize();
        }
    // The prize is claimed from the panel, so it opens even without a picture.
    Show(CarRewardPanel, true);
}

void UiManager::OnclickRewardClaimed() {
    Show(RewardClaimedPanel, true);
    if (auto* lm = LevelManager::instance.get())
        if (auto* container = lm->ContainerLevelmanager.get()) container->OnClaimedReward();
}

void UiManager::EmitCoins(Transform* Source) {
    if (auto* emitter = CoinPartical.get()) {
        emitter->AttachTo(Source);
        emitter->Refresh();
        emitter->Play();
    }
    if (auto* car = ActiveCar(); car && !car->isgrounded()) StartCoroutine(SlowMotionRoutine());
}

void UiManager::ModeEvent(const std::string& ModeName, ProgressionStatus status,
                          const std::string& LevelStatus, int CurrentLevel) {
    const std::string level = "Level_" + std::to_string(CurrentLevel + 1);
    const std::string name = ModeName + "_" + LevelStatus + "_" + level;
    if (auto* firebase = Firebasecall::Instance.get()) firebase->Event(name);
    GameAnalytics::NewProgressionEvent(ToGameAnalytics(status), name);
    AppmetricaAnalytics::ReportCustomEvent(AppmetricaAnalytics::AnalyticsType::GameData,
                                           {ModeName, level, LevelStatus});
}

void UiManager::RestartEvent() {}

void UiManager::OnClickContinueOW() {}

void UiManager::TurnOnRateUsAfterDelay() { Show(rateUsAfterDelay, true); }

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
    if (name == "TurnOnRateUsAfterDelay") {
        TurnOnRateUsAfterDelay();
        return true;
    }
    return false;
}

Routine UiManager::WinPanelRoutine() {
    co_await wait_seconds(kPopUpDelay);
    Show(CompletePopUp, true);
    co_await wait_seconds(kPopUpTime);
    RequestInterstitial();
    Show(CompletePopUp, false);
    Show(completePanel, true);
    // Next() does nothing after the last career level: offer no button that does nothing.
    if (!NextLeadsSomewhere()) {
        LevelCompleteScript* script = nullptr;
        if (auto* panel = completePanel.get())
            script = panel->GetComponentInChildren<LevelCompleteScript>(true);
        if (!script) script = LevelCompleteScript::instance.get();
        if (script) Show(script->NextButton, false);
    }
    HideSpawnedCar();
}

Routine UiManager::AutoRestartRoutine() {
    co_await wait_seconds(kAutoRestartDelay);
    RestartScene();
}

Routine UiManager::BackToFreeRoamRoutine() {
    if (auto* panel = OwMissionCompPanel.get()) panel->gameObject()->SetActive(false);
    if (auto* lm = LevelManager::instance.get()) lm->ContinueOpenWorld();
    co_await wait_seconds(kFreeRoamReturnTime);
    Show(loading, false);
    if (auto* reminder = Missionreminder.get()) reminder->StopReminder(false);
    if (auto* sm = SoundManager::instance.get()) sm->PlayAudio(sm->BgSound);
}

Routine UiManager::SlowMotionRoutine() {
    Time::timeScale = kSlowMotionScale;
    co_await wait_real_seconds(kSlowMotionRealSeconds);
    // Leave a pause (or any other change made meanwhile) alone.
    if (Time::timeScale == kSlowMotionScale) Time::timeScale = 1;
}

Routine UiManager::ChallengeCountdown(Ref<Text> timerText, float duration, std::function<void()> timeUp) {
    NOT_BUILT();
    co_return;
}

Routine UiManager::FinishHuntingRoutine(bool Completed) {
    NOT_BUILT();
    co_return;
}
