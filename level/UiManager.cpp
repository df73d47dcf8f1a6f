/*
 * Runs the in-game screens: winning, failing, pausing, changing scene, maps, phone, and the
 * missions taken from the open world. A win is written to the saved preferences before its panel
 * appears, and a fail opens its panel once. Restart, next, home and back-to-open-world share one
 * leaving flag, so the first of them taken shuts out the others. Career, demolition and arena
 * missions load a scene and pass their choice on through PrefsManager, while checkpoint, hunting
 * and container missions start without a load here. LevelManager's CurrentMission tells the
 * end-of-mission code which way back to take.
 */
#include "level/UiManager.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "ads/Data.h"
#include "core/Constant.h"
#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "core/Utils.h"
#include "damage/CarDamageController.h"
#include "driving/NewSpeedometer.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/LevelCompleteScript.h"
#include "level/LevelManager.h"
#include "level/OWMissionComplete.h"
#include "missions/ContainerLevel.h"
#include "missions/ContainerLevelsManager.h"
#include "missions/HuntingChallengeManager.h"
#include "missions/HuntingPropsSpawner.h"
#include "missions/MissionReminder.h"
#include "missions/MissionTriggerPanel.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SafeIndex.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/minimap/MinimapCamera.h"
#include "platform/minimap/MinimapRenderer.h"
#include "platform/services/Analytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/widgets/UIParticleEmitter.h"
#include "services/AppmetricaAnalytics.h"
#include "services/Firebasecall.h"

namespace {
const StaticReset kStatics([] {
    UiManager::Instance.reset();
    UiManager::instance.reset();
    UiManager::dontShowIntro = false;
});
}  // namespace

namespace {
constexpr float kPopUpDelay = 1.0f;
constexpr float kPopUpTime = 3.0f;
constexpr float kLoadingTime = 5.6f;
constexpr float kAutoRestartDelay = 4.0f;
constexpr float kFreeRoamReturnTime = 5.0f;
constexpr float kSlowMotionScale = 0.45f;
constexpr float kSlowMotionRealSeconds = 2.0f;
// Level indexes count from 0, so 29 stands for the thirtieth career level, where Next() stops.
constexpr int kLastCareerIndex = 29;
constexpr int kLastDemolitionIndex = 4;
// A cycle is a count, not an index: the stored open-world career level runs from 0 to 14 and wraps
// to 0 on reaching 15.
constexpr int kOWCareerCycle = 15;
constexpr int kOWDemolitionCycle = 5;
// Unlock values are one above the highest open index, so with the last index at 4 the value tops
// out at 5.
constexpr int kDemolitionUnlockCap = 5;
constexpr float kHuntingFinishDelay = 2.0f;

void RequestInterstitial() {
    if (auto* ads = AdsManager::Insatance.get()) ads->ShowInterstitial();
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
    // A second UiManager destroys itself and returns before the music and the mode setup are
    // repeated; instance keeps pointing at the first.
    if (instance.get()) {
        Object::Destroy(gameObject());
        return;
    }
    instance = this;
    if (auto* sm = SoundManager::instance.get()) sm->PlayAudio(sm->BgSound);
    if (PrefsManager::FirstTimeGame() == 0) PrefsManager::SetFirstTimeGame(1);
    const std::string mode = PrefsManager::GetGameMode();
    // UpdateCar writes the car to whatever Speedometer refers to, so the arena gauge has to be
    // swapped in before a car is handed over.
    if (mode == PrefsManager::ArenaMode || mode == PrefsManager::CareerMode) Speedometer = ArenaSpeedometer;
    if (mode == PrefsManager::ArenaMode) Show(StartBlankScreen, true);
}

void UiManager::Start() {
    // A car lent by the car selection lasts this one scene.
    PrefsManager::SetTryCar(0);
    checkTarget();
    UpdateCoins(0);
    // The name is resolved by OnMessage, so this string has to match the one compared there. A
    // time of zero or less schedules nothing.
    if (GameManager::RateUsTime > 0) Invoke("TurnOnRateUsAfterDelay", GameManager::RateUsTime);
}

// UpdateCar is never put on LevelManager::CarUpdatedEvent (setDriveCar calls it
// directly), so there is nothing to take off here.
void UiManager::OnDisable() {}

void UiManager::LevelComplete() {
    // Crash effects such as TriggerCheck::knock leave time at half speed; the win sequence starts
    // again at normal speed.
    Time::timeScale = 1;
    const std::string mode = PrefsManager::GetGameMode();
    const bool fromOpenWorld = PrefsManager::fromOpenWorld() == 1;
    const int level = PrefsManager::CurrentLevel();

    // The unlock and the reward are saved as one: a crash keeps both or neither.
    {
        Prefs::Together oneWrite;
        // rewardPaidAtWin keeps PayReward's answer: once it is true a further call skips the
        // payment, while a false answer lets the next call try again.
        if (!rewardPaidAtWin) rewardPaidAtWin = LevelCompleteScript::PayReward();
        if (mode == PrefsManager::CareerMode) {
            if (fromOpenWorld) {
                // The 1LL makes the sum 64-bit, so it cannot overflow before Saturated turns it
                // back into an int. Winning with 14 stored gives 15, which is saved as 0.
                const int next = PrefsManager::Saturated(PrefsManager::OWCareerUnlockedLevel() + 1LL);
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
                const int next = PrefsManager::Saturated(PrefsManager::OWDemolitionUnlockLevel() + 1LL);
                PrefsManager::SetOWDemolitionUnlockLevel(next >= kOWDemolitionCycle ? 0 : next);
                ModeEvent(Constant::OWDemolish, ProgressionStatus::Complete, "Complete", level);
            } else if (PrefsManager::DemolitionUnlockLevel() == level + 1) {
                int next = PrefsManager::DemolitionUnlockLevel() + 1;
                // Winning index 4 while 5 is stored gives 6, held at 5. The condition above
                // therefore stays true for the last level, and each further win of it sends the
                // Complete event again.
                PrefsManager::SetDemolitionUnlockLevel(next > kDemolitionUnlockCap ? kDemolitionUnlockCap
                                                                                   : next);
                ModeEvent(PrefsManager::DemolitionMode, ProgressionStatus::Complete, "Complete", level);
            }
        }
        if (fromOpenWorld) {
            // The open-world start point advances once per level won from it and wraps after the last.
            if (auto* lm = LevelManager::instance.get()) {
                const int points = static_cast<int>(lm->OpenWorldLevelsData.size());
                int start = PrefsManager::OpenWorldUnlockLevel();
                // With 3 points the stored value goes 0, 1, 2, 0. A value already past the list,
                // or an empty list, also ends at 0.
                if (start < points) ++start;
                if (start >= points) start = 0;
                PrefsManager::SetOpenWorldUnlockLevel(start);
            }
        }
    }
    // Progress must survive a crash of the device, not only of the game.
    Prefs::Save();
    StartCoroutine(WinPanelRoutine());
}

void UiManager::LevelFail() {
    // The flag is set further down, so repeated reports of a loss send no second event and start
    // no second restart.
    if (isLevelFailed) return;
    const std::string mode = PrefsManager::GetGameMode();
    const bool fromOpenWorld = PrefsManager::fromOpenWorld() == 1;
    const int level = PrefsManager::CurrentLevel();

    // A mission taken from the open world swaps the home button for the way back there and reports
    // under the open-world mode names. Free roaming itself is excluded, as it restarts below.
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
    // Free roaming offers no choice after a loss: the buttons give way to the restart notice and
    // RestartScene follows after a 4 second wait. The event is sent with index 0, which ModeEvent
    // names Level_1.
    if (mode == PrefsManager::OpenWorld) {
        Show(LevelFailAllButtons, false);
        Show(LevelFailAutoRestart, true);
        StartCoroutine(AutoRestartRoutine());
        ModeEvent(PrefsManager::OpenWorld, ProgressionStatus::Fail, "Failed", 0);
    }
    // The car stays in view behind the panel, so the player sees what happened to it.
    Show(failPanel, true);
}

void UiManager::LevelFail(FailReason reason) {
    // Checked here as well as in LevelFail(), or a later reason would overwrite the caption of the
    // one that ended the level.
    if (isLevelFailed) return;
    SetText(FailReasonText, FailReasonCaption(reason));
    LevelFail();
}

const char* UiManager::FailReasonCaption(FailReason reason) {
    switch (reason) {
        case FailReason::Wrecked:
            return "Your car was wrecked";
        case FailReason::Fell:
            return "You fell off the course";
        case FailReason::Drowned:
            return "Your car went into the water";
        case FailReason::OutOfBounds:
            return "You left the play area";
    }
    return "";
}

bool UiManager::StartLeaving() {
    // Claims the one scene change this object may make. loadPending covers a load begun elsewhere;
    // no method here clears leaving_, so the claim lasts until the scene is replaced.
    if (leaving_ || SceneManager::loadPending()) return false;
    leaving_ = true;
    return true;
}

void UiManager::RestartScene() {
    if (!StartLeaving()) return;
    // Undoes the 0 set by PauseGame or a slow motion, since the scale is static and would carry
    // over into the reloaded scene.
    Time::timeScale = 1;
    RequestInterstitial();
    if (auto* scene = SceneManager::GetActiveScene()) SceneManager::LoadSceneAsync(scene->buildIndex());
    SoundManager::Click();
}

void UiManager::Next() {
    // The leaving flag is tested but not taken yet: Home() below claims it itself and would be
    // refused if it were already set. Demolition index 3 loads index 4, and index 4 goes home.
    if (leaving_ || SceneManager::loadPending()) return;
    const std::string mode = PrefsManager::GetGameMode();
    const int level = PrefsManager::CurrentLevel();
    const bool career = mode == PrefsManager::CareerMode && level < kLastCareerIndex;
    const bool demolition = mode == PrefsManager::DemolitionMode && level < kLastDemolitionIndex;
    if (career || demolition) {
        StartLeaving();
        PrefsManager::SetCurrentLevel(level + 1);
        StartCoroutine(LoadScene(GameManager::Gameplay, false));
        SoundManager::Click();
    } else if (mode == PrefsManager::DemolitionMode) {
        Home();
    }
}

void UiManager::Home() {
    if (!StartLeaving()) return;
    StartCoroutine(LoadScene(GameManager::Menu, false));
    SoundManager::Click();
}

// The name is taken by value because the coroutine goes on after its caller has returned, and a
// reference could dangle during the wait.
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
    SoundManager::Click();
}

void UiManager::Resume() {
    Time::timeScale = 1;
    Show(pausePanel, false);
    SoundManager::Click();
}

void UiManager::SkipIntro() {
    if (auto* lm = LevelManager::instance.get()) lm->SkipIntro();
}

void UiManager::DontShowIntro() { dontShowIntro = true; }

void UiManager::OnClickBackToOpenWorldWin() {
    if (!StartLeaving()) return;
    // fromOpenWorld stays 1, so the open world is rebuilt at the saved return pose.
    PrefsManager::SetGameMode(PrefsManager::OpenWorld);
    // During a mission CurrentLevel held that mission's level index; for the open world it is the
    // start point instead, which LevelComplete has advanced after a win.
    PrefsManager::SetCurrentLevel(PrefsManager::OpenWorldUnlockLevel());
    StartCoroutine(LoadScene(GameManager::Gameplay, true));
    SoundManager::Click();
}

void UiManager::OnClickBackToOpenWorldFail() { OnClickBackToOpenWorldWin(); }

void UiManager::EndMissionBackToOW() {
    RequestInterstitial();
    // The loading screen goes up for both ways back. BackToFreeRoamRoutine hides it again, while a
    // restart replaces the whole scene.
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
    // The amounts must be in place before the panel is activated: its OnEnable pays them at once
    // and sets both fields back to 0.
    panel->RewardGold = RewardGold;
    panel->RewardGems = RewardGems;
    panel->gameObject()->SetActive(true);
}

void UiManager::OpenWorldMissionFail() { Show(MissionFailPanel, true); }

void UiManager::RepairVehicle() {
    Data::AdType = 6;
    if (auto* ads = AdsManager::Insatance.get()) ads->ShowRewardedAd();
    SoundManager::Click();
}

void UiManager::RepairVideoWatched() {
    if (auto* car = ActivePlayerCar())
        if (auto* health = car->CarDamageControllerSC.get()) health->Repair();
    auto* btn = repairBtn.get();
    if (!btn) return;
    if (btn->transform()->childCount() > 1) btn->transform()->GetChild(1)->gameObject()->SetActive(false);
    if (auto* image = btn->GetComponent<Image>()) image->color = Color::white();
    btn->SetActive(false);
}

void UiManager::OnclickresawnCar() {
    // Lifted where it stands, a car wedged against something lands there again:
    // the button takes it back to where it last drove well.
    if (auto* car = ActivePlayerCar(); car && !car->ReturnToSafePlace()) car->RespawnCar();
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
    if (auto* car = ActivePlayerCar(); car && !car->isgrounded()) StartCoroutine(SlowMotionRoutine());
}

void UiManager::ModeEvent(const std::string& ModeName, ProgressionStatus status,
                          const std::string& LevelStatus, int CurrentLevel) {
    // Indexes count from 0 and names from 1: index 4 with status Complete ends in
    // _Complete_Level_5. Firebase and GameAnalytics get the joined name, AppMetrica the three
    // parts separately.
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

void UiManager::UpdateCoins(int coins) {
    PrefsManager::AddGold(coins);
    if (auto* t = CoinsText.get()) t->text = CurrencyManager::GetSuffix(PrefsManager::CurrentGold());
}

void UiManager::UpdateDistanceTxt(float distance) {
    if (auto* t = DistanceText.get()) t->text = Utils::FormatFixed(distance, 2) + " KM";
    // Set to 1 below once the last target has been reported, which ends the target events but
    // leaves the text update above running.
    if (PrefsManager::AllCarsUnlock_() == 1) return;
    if (nextTarget < 0 || nextTarget >= static_cast<int>(targetDistances.size())) return;
    const float target = targetDistances[static_cast<size_t>(nextTarget)];
    // One target is handled per call: a distance beyond two targets at once reports the second on
    // the next call.
    if (distance < target) return;
    const std::string name = "Distance_Covered_" + Utils::FloatToText(target);
    if (auto* firebase = Firebasecall::Instance.get()) firebase->Event(name);
    AppmetricaAnalytics::ReportCustomEvent(AppmetricaAnalytics::AnalyticsType::GameData,
                                           {"Distance_Progress", name});
    // With 3 targets, indexes 0 and 1 advance the saved index, and index 2 sets the finished flag
    // instead of moving past the end.
    if (PrefsManager::NextTarget_() >= static_cast<int>(targetDistances.size()) - 1) {
        // The last target: no further target events.
        PrefsManager::SetAllCarsUnlock_(1);
    } else {
        PrefsManager::SetNextTarget_(PrefsManager::Saturated(PrefsManager::NextTarget_() + 1LL));
        nextTarget = PrefsManager::NextTarget_();
    }
}

void UiManager::checkTarget() { nextTarget = PrefsManager::NextTarget_(); }

void UiManager::UpdateCar(TVX_CarController* newcar) {
    // A null car clears the gauge and both map cameras, so none of them holds on to a car that is
    // gone.
    if (auto* gauge = Speedometer.get()) gauge->carController = newcar;
    // The driving map cameras hover over the driven car.
    Transform* target = newcar ? newcar->transform() : nullptr;
    if (auto* cam = minimapCamera.get()) cam->target = target;
    if (auto* cam = fullMapCamera.get()) cam->target = target;
}

void UiManager::EnableMiniMap() { IsFullMap(false); }

void UiManager::OpenBigMap() { IsFullMap(true); }

void UiManager::CloseBigMap() { IsFullMap(false); }

// Shows one of the two maps, hides the other and picks the cameras behind them. EnableMiniMap,
// OpenBigMap and CloseBigMap all come through here.
void UiManager::IsFullMap(bool toggle) {
    if (auto* mini = miniMapObj.get()) mini->gameObject()->SetActive(!toggle);
    if (auto* full = fullMapObj.get()) full->gameObject()->SetActive(toggle);
    // This swap has to precede the enabled flags below, or the wrong pair of cameras would be
    // switched.
    if (PrefsManager::GetGameMode() == PrefsManager::ArenaMode) {
        minimapCamera = TvxMiniMapCamera;
        fullMapCamera = TvxBigMapCamera;
    }
    if (auto* cam = minimapCamera.get()) cam->enabled = !toggle;
    if (auto* cam = fullMapCamera.get()) cam->enabled = toggle;
    auto* lm = LevelManager::instance.get();
    // Without a LevelManager the player counts as driving. On foot both maps share the character's
    // camera, so it is enabled whichever map is open.
    const bool driving = !lm || lm->PlayerIsInCar;
    if (driving) {
        if (auto* mini = miniMapObj.get()) mini->camera = minimapCamera;
        if (auto* full = fullMapObj.get()) full->camera = fullMapCamera;
    } else {
        if (auto* cam = CharacterCamera.get()) cam->enabled = true;
        if (auto* mini = miniMapObj.get()) mini->camera = CharacterCamera;
        if (auto* full = fullMapObj.get()) full->camera = CharacterCamera;
    }
}

void UiManager::OnclickMobileButton() {
    if (MobActive == 1) {
        MobActive = 0;
        DisableMobileAnim();
    } else {
        MobActive = 1;
        EnableMobileAnim();
    }
}

void UiManager::EnableMobileAnim() {
    Show(MobilePanel, true);
    if (auto* anim = MobilePhoneAnim.get()) anim->Play("MobilePhoneIn");
}

void UiManager::DisableMobileAnim() { Show(MobilePanel, false); }

void UiManager::disableMob() {
    MobActive = 0;
    Show(MobilePanel, false);
}

void UiManager::OffMobile() { Show(MobilePanel, false); }

void UiManager::StartHuntingChallenge(float ChallengeDuration) {
    // Only this challenge's countdown: a running win sequence, loading or
    // slow motion of the flow side must go on.
    StopCoroutine(huntingCountdown);
    // The flag is raised before the countdown starts, because time-up and score updates both
    // ignore a challenge that is not running.
    HuntingChallenegeIsStarted = true;
    Show(HuntinChallengepanel, true);
    huntingCountdown = StartCoroutine(ChallengeCountdown(Huntingtimer, ChallengeDuration, [this] {
        // This callback runs inside the countdown coroutine. Emptying the handle first keeps
        // FinishHuntingChallenge from stopping the very routine that is calling it.
        huntingCountdown = {};
        if (HuntingChallenegeIsStarted) FinishHuntingChallenge(false);
    }));
}

void UiManager::UpdateHuntingScore(int Collected, int Total) {
    // Each prop counts as 100 points: 3 of 10 shows 300/1000 and fills the bar to 0.3.
    if (auto* t = HuntingPropCountText.get())
        t->text = std::to_string(Collected * 100) + "/" + std::to_string(Total * 100) + " PTC";
    // Nothing to hunt is neither progress nor a win.
    const bool anything = Total > 0;
    if (auto* fill = HuntingCountFiller.get())
        fill->fillAmount =
            anything ? Mathf::Clamp01(static_cast<float>(Collected) / static_cast<float>(Total)) : 0.0f;
    if (anything && Collected >= Total && HuntingChallenegeIsStarted) FinishHuntingChallenge(true);
}

void UiManager::FinishHuntingChallenge(bool Completed) {
    if (!HuntingChallenegeIsStarted) return;  // finished once already: no second reward
    HuntingChallenegeIsStarted = false;
    StopCoroutine(huntingCountdown);
    huntingCountdown = {};
    Show(HuntinChallengepanel, false);
    if (auto* lm = LevelManager::instance.get()) {
        // Undoes what OnClickStartHuntingChallenge hid: the mission triggers and the container
        // levels come back whatever the result.
        Show(lm->AllMissionTriggers, true);
        if (auto* container = lm->ContainerLevelmanager.get()) container->gameObject()->SetActive(true);
    }
    // Raised now, before the 2 second wait after which FinishHuntingRoutine reads it to work out
    // the reward.
    if (Completed)
        PrefsManager::SetHuntingMissionUnlock(
            PrefsManager::Saturated(PrefsManager::HuntingMissionUnlock() + 1LL));
    StartCoroutine(FinishHuntingRoutine(Completed));
}

void UiManager::OnclickRetryHuntingMission() {
    // The start code runs in full again. A failure does not move HuntingMissionUnlock, so the same
    // level number is asked for.
    OnClickStartHuntingChallenge();
    Show(MissionFailPanel, false);
}

void UiManager::OnClickBackToOWFailHunting() {
    Show(MissionFailPanel, false);
    if (auto* lm = LevelManager::instance.get()) lm->CurrentMission = MissionType::Non;
    // Back to free roaming, where offers come again.
    if (auto* reminder = Missionreminder.get()) reminder->StopReminder(false);
}

void UiManager::StartContainerChallenge(float ChallengeDuration) {
    StopCoroutine(containerCountdown);
    ContainerChallengeStarted = true;
    Show(ContainerChallengePanel, true);
    // EndMissionBackToOW looks at this value to choose between a scene restart and plain roaming.
    if (auto* lm = LevelManager::instance.get()) lm->CurrentMission = MissionType::Container;
    containerCountdown = StartCoroutine(ChallengeCountdown(ContaineChallenegeTime, ChallengeDuration, [this] {
        containerCountdown = {};
        if (!ContainerChallengeStarted) return;
        auto* lm = LevelManager::instance.get();
        auto* container = lm ? lm->ContainerLevelmanager.get() : nullptr;
        // Time running out is handed to the level itself; this callback neither hides the panel
        // nor resets the mission.
        if (auto* level = container ? container->CurrentLevel.get() : nullptr) level->DisableLevel();
    }));
}

void UiManager::CCUpdateDistance(float amount) {
    if (auto* bar = ContaineChallenegeDistanceBar.get()) bar->fillAmount = amount;
}

void UiManager::ContainerChallenegeFinish() {
    ContainerChallengeStarted = false;
    Show(ContainerChallengePanel, false);
    StopCoroutine(containerCountdown);
    containerCountdown = {};
    if (auto* lm = LevelManager::instance.get()) {
        lm->CurrentMission = MissionType::Non;
        lm->IsContainerLevelPlaying = false;
    }
    if (auto* reminder = Missionreminder.get()) reminder->StopReminder(false);
}

// Unlike ContainerChallenegeFinish, this leaves CurrentMission as it is. EndMissionBackToOW relies
// on finding Container there to rebuild the scene, and the reminder is not touched either.
void UiManager::ContainerChallengeWon() {
    ContainerChallengeStarted = false;
    StopCoroutine(containerCountdown);
    containerCountdown = {};
    Show(ContainerChallengePanel, false);
}

void UiManager::DeactiveCarControls() {}

void UiManager::OnClickStartDemolishMode() {
    // Read before the mode is overwritten below: LoadMissionScene needs to know where the player
    // came from to decide whether the return pose is saved.
    const bool inArena = PrefsManager::GetGameMode() == PrefsManager::ArenaMode;
    const int level = PrefsManager::OWDemolitionUnlockLevel();
    PrefsManager::SetGameMode(PrefsManager::DemolitionMode);
    PrefsManager::SetCurrentLevel(level);
    LoadMissionScene(GameManager::Gameplay, inArena);
    ModeEvent(Constant::OWDemolish, ProgressionStatus::Start, "Start", level);
}

void UiManager::OnclickStartChallengeLevel() {
    const bool inArena = PrefsManager::GetGameMode() == PrefsManager::ArenaMode;
    const int level = PrefsManager::OWCareerUnlockedLevel();
    PrefsManager::SetGameMode(PrefsManager::CareerMode);
    PrefsManager::SetCurrentLevel(level);
    LoadMissionScene(GameManager::Gameplay, inArena);
    ModeEvent(Constant::OWCareerMode, ProgressionStatus::Start, "Start", level);
}

// The parking level is not built: the scene comes again as it was.
void UiManager::OnClickStartParkingMode() {
    LoadMissionScene(GameManager::Gameplay, PrefsManager::GetGameMode() == PrefsManager::ArenaMode);
}

void UiManager::LoadMissionScene(const std::string& scene, bool inArena) {
    // The pose is saved with the loading screen already up, before its wait ends.
    StartCoroutine(LoadScene(scene, true));
    SoundManager::Click();
    // Marks the next level as a mission, which makes LevelComplete and LevelFail use the
    // open-world counters, events and buttons.
    PrefsManager::SetFromOpenWorld(1);
    SaveReturnPose(inArena);
}

void UiManager::OnclickStartCheckPointMission() {
    auto* lm = LevelManager::instance.get();
    if (!lm) {
        Debug::LogWarning("UiManager: no level manager to start a checkpoint race");
        return;
    }
    // Everything that can stop the race is checked before anything is hidden
    // or stopped, so a race that cannot start leaves the player roaming.
    const int races = static_cast<int>(lm->CheckPointMissions.size());
    if (races == 0) {
        Debug::LogWarning("UiManager: this open world has no checkpoint races; nothing starts");
        return;
    }
    int race = PrefsManager::CPMissionUnlock_();
    if (race < 0 || race >= races) {
        Debug::LogWarning("UiManager: checkpoint race " + std::to_string(race) + " is past the " +
                          std::to_string(races) + " races; race 0 starts instead");
        race = 0;
        PrefsManager::SetCPMissionUnlock_(race);
    }
    if (!lm->CanStartCheckPointMission(race)) return;
    Show(MissionTrigger_.get() ? MissionTrigger_.get()->gameObject() : nullptr, false);
    // Saved while the car still stands where the race was taken, before StartCheckPointMission
    // runs.
    SaveReturnPose(PrefsManager::GetGameMode() == PrefsManager::ArenaMode);
    if (auto* reminder = Missionreminder.get()) reminder->StopReminder(true);
    PrefsManager::SetFromOpenWorld(1);
    lm->StartCheckPointMission(race);
    SoundManager::Click();
    ModeEvent(Constant::CheckPointMode, ProgressionStatus::Start, "Start", race);
}

void UiManager::OnClickStartArenaMode() {
    // Asked after the next line, this would be true every time and no return pose would be saved.
    const bool inArena = PrefsManager::GetGameMode() == PrefsManager::ArenaMode;
    PrefsManager::SetGameMode(PrefsManager::ArenaMode);
    LoadMissionScene(GameManager::Arena, inArena);
}

void UiManager::onClickStartCityMode() {
    // Saves no return pose and leaves fromOpenWorld as it is, unlike the mission starts that go
    // through LoadMissionScene.
    PrefsManager::SetGameMode(PrefsManager::OpenWorld);
    PrefsManager::SetCurrentLevel(PrefsManager::OpenWorldUnlockLevel());
    StartCoroutine(LoadScene(GameManager::Gameplay, true));
    SoundManager::Click();
}

void UiManager::OnClickStartHuntingChallenge() {
    Show(MissionTrigger_.get() ? MissionTrigger_.get()->gameObject() : nullptr, false);
    auto* lm = LevelManager::instance.get();
    if (lm) Show(lm->AllMissionTriggers, false);
    if (auto* reminder = Missionreminder.get()) reminder->StopReminder(true);
    if (lm) {
        lm->CurrentMission = MissionType::Hunting;
        if (auto* container = lm->ContainerLevelmanager.get()) container->gameObject()->SetActive(false);
        // The saved unlock number selects the level to generate. The countdown is not started here
        // but in StartHuntingChallenge.
        if (auto* hunting = lm->huntingChallengeManager.get())
            hunting->GenerateHuntingLevel(PrefsManager::HuntingMissionUnlock());
    }
    SoundManager::Click();
}

void UiManager::SaveReturnPose(bool inArena) {
    // The arena's car stands nowhere in the open world: the pose the open world
    // saved before (or its start point) stays the way back.
    if (inArena) {
        Debug::Log("UiManager: a mission taken in the arena keeps the open world's return pose");
        return;
    }
    if (auto* lm = LevelManager::instance.get())
        lm->saveOpenWorldData();
    else
        Debug::LogWarning("UiManager: no level manager to save the open-world return pose");
}

bool UiManager::OnMessage(std::string_view name) {
    if (name == "TurnOnRateUsAfterDelay") {
        TurnOnRateUsAfterDelay();
        return true;
    }
    return false;
}

Routine UiManager::WinPanelRoutine() {
    // The pop-up comes 1 second after the win and the panel 3 seconds later, 4 seconds in all.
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
        // The panel's own script is preferred; the static instance is the fallback when the panel
        // is unset or holds none.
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
    // Everything up to the wait runs behind the loading screen that EndMissionBackToOW put up; the
    // 5 seconds after it just keep that screen there.
    if (auto* panel = OwMissionCompPanel.get()) panel->gameObject()->SetActive(false);
    if (auto* lm = LevelManager::instance.get()) {
        lm->ContinueOpenWorld();
        // Free roaming again: jumps pay again.
        lm->CurrentMission = MissionType::Non;
    }
    co_await wait_seconds(kFreeRoamReturnTime);
    Show(loading, false);
    if (auto* reminder = Missionreminder.get()) reminder->StopReminder(false);
    if (auto* sm = SoundManager::instance.get()) sm->PlayAudio(sm->BgSound);
}

Routine UiManager::SlowMotionRoutine() {
    // The exact comparison below works because the same constant is written and tested: a pause in
    // between leaves 0, which differs from 0.45 and so stays. The wait is in real seconds, so the
    // slowed clock does not stretch it.
    Time::timeScale = kSlowMotionScale;
    co_await wait_real_seconds(kSlowMotionRealSeconds);
    // Leave a pause (or any other change made meanwhile) alone.
    if (Time::timeScale == kSlowMotionScale) Time::timeScale = 1;
}

// The text reference and the callback are copied into the coroutine, since both must live through
// its waits. A duration of 0 or less skips the loop and calls timeUp at once. Stopping the
// coroutine early means timeUp does not run, so the code that stops it must finish the challenge
// itself.
Routine UiManager::ChallengeCountdown(Ref<Text> timerText, float duration, std::function<void()> timeUp) {
    float elapsed = 0;
    while (elapsed < duration) {
        // With a duration of 1 and frames of 0.4, the text is made from 0.6, 0.2 and 0, the last
        // step having reached 1.2.
        elapsed += Time::deltaTime;
        // The last step overshoots: never show a negative time.
        const float remaining = std::max(0.0f, duration - elapsed);
        if (auto* t = timerText.get()) t->text = CurrencyManager::TimerFormat(remaining);
        co_await next_frame();
    }
    if (auto* t = timerText.get()) t->text = "00:00";
    if (timeUp) timeUp();
}

Routine UiManager::FinishHuntingRoutine(bool Completed) {
    co_await wait_seconds(kHuntingFinishDelay);
    if (Completed) {
        const int h = PrefsManager::HuntingMissionUnlock();
        // The counter has already been raised for this win: the first win, from 0 to 1, pays 150
        // gold and 120 gems, the second 250 and 220.
        OpenWorldMissionComplete(100 * h + 50, 100 * h + 20);
    } else {
        OpenWorldMissionFail();
    }
    auto* lm = LevelManager::instance.get();
    auto* hunting = lm ? lm->huntingChallengeManager.get() : nullptr;
    if (auto* spawner = hunting ? hunting->PropSpawner.get() : nullptr) spawner->StopSpawner();
}
