#pragma once
// The gameplay scene's UI controller: the level outcome flow (win, fail,
// pause, retry, next, home, back to the open world, loading), the HUD (coins,
// odometer, health widgets, maps, phone, challenge panels and timers) and the
// accept buttons of the open-world mission offers.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "level/ProgressionStatus.h"
#include "platform/Component.h"

class Animation;
class CoinPickup;
class GameObject;
class Image;
class JumpCounter;
class MinimapCamera;
class MinimapRenderer;
class MissionReminder;
class MissionTriggerPanel;
class NewSpeedometer;
class OWMissionComplete;
class Rewardpanel;
class Text;
class Transform;
class TVX_CarController;
class UIParticleEmitter;
struct Sprite;

// What ended a level, said on the fail panel.
enum class FailReason { Wrecked, Fell, Drowned, OutOfBounds };

class UiManager : public Behaviour {
public:
    // Set to every new controller.
    static inline Ref<UiManager> Instance;
    // The first controller of a scene keeps it; what other components use.
    static inline Ref<UiManager> instance;
    // The next level start skips its intro.
    static inline bool dontShowIntro = false;

    bool isLevelComplete = false;
    bool isLevelFailed = false;
    // The win paid the level's reward together with its unlock.
    bool rewardPaidAtWin = false;

    // Outcome flow.
    Ref<GameObject> pausePanel;
    Ref<GameObject> completePanel;
    Ref<GameObject> CompletePopUp;
    Ref<GameObject> failPanel;
    Ref<Text> FailReasonText;  // the fail panel's line saying what happened
    Ref<GameObject> LevelFailHomeButton;
    Ref<GameObject> LevelFailBackToOpenWorldButton;
    Ref<GameObject> LevelFailAllButtons;
    Ref<GameObject> LevelFailAutoRestart;
    Ref<GameObject> MissionFailPanel;
    Ref<GameObject> loading;
    Ref<GameObject> rateUsAfterDelay;
    Ref<GameObject> StartBlankScreen;
    Ref<GameObject> repairBtn;  // second child: its video badge
    Ref<GameObject> CarRewardPanel;
    Ref<Image> RewardCarImage;
    std::vector<Sprite*> rewardedCarSprites;
    Ref<GameObject> RewardClaimedPanel;
    Ref<OWMissionComplete> OwMissionCompPanel;
    Ref<MissionReminder> Missionreminder;
    Ref<UIParticleEmitter> CoinPartical;
    Ref<GameObject> skipIntroBtn;
    Ref<NewSpeedometer> Speedometer;
    Ref<NewSpeedometer> ArenaSpeedometer;

    // HUD.
    Ref<Text> CoinsText;
    Ref<GameObject> DistanceBar;
    Ref<Text> DistanceText;
    std::vector<float> targetDistances;  // kilometres, ascending
    Ref<Text> CarHealth;
    Ref<Image> carhealthimage;
    Ref<Animation> carhealthAnim;
    Ref<GameObject> warning;
    Ref<GameObject> missWheel;
    std::vector<Ref<GameObject>> uiButtons;
    Ref<GameObject> DoorButton;
    Ref<GameObject> CarExitButton;
    Ref<GameObject> MobileButton;
    Ref<GameObject> MobilePanel;
    Ref<Animation> MobilePhoneAnim;
    int MobActive = 0;
    Ref<MinimapRenderer> miniMapObj;
    Ref<MinimapRenderer> fullMapObj;
    Ref<MinimapCamera> minimapCamera;
    Ref<MinimapCamera> fullMapCamera;
    Ref<MinimapCamera> CharacterCamera;
    Ref<MinimapCamera> TvxMiniMapCamera;
    Ref<MinimapCamera> TvxBigMapCamera;
    Sprite* playerSprite = nullptr;
    Sprite* carSprite = nullptr;
    Ref<::JumpCounter> JumpCounter;
    Ref<Rewardpanel> RewardCoin;
    Ref<CoinPickup> CoinAnim;
    Ref<GameObject> HuntinChallengepanel;
    Ref<Text> HuntingPropCountText;
    Ref<Image> HuntingCountFiller;
    Ref<Text> Huntingtimer;
    Ref<GameObject> ContainerChallengePanel;
    Ref<Image> ContaineChallenegeDistanceBar;
    Ref<Text> ContaineChallenegeTime;
    bool ContainerChallengeStarted = false;
    Ref<MissionTriggerPanel> MissionTrigger_;
    Ref<Image> BlackScreen;
    Ref<GameObject> AdBrakSecreen;

    void Awake() override;
    void Start() override;
    // Unsubscribes UpdateCar from the level manager's car-changed event.
    void OnDisable() override;

    // Outcome flow.
    void LevelComplete();
    void LevelFail();
    // LevelFail, with the panel saying what happened.
    void LevelFail(FailReason reason);
    static const char* FailReasonCaption(FailReason reason);
    void RestartScene();
    void Next();
    void Home();
    Routine LoadScene(std::string scene, bool ShowAd);
    void PauseGame();
    void Resume();
    void SkipIntro();
    void DontShowIntro();
    void OnClickBackToOpenWorldWin();
    void OnClickBackToOpenWorldFail();
    void EndMissionBackToOW();
    void OpenWorldMissionComplete(int RewardGold, int RewardGems);
    void OpenWorldMissionFail();
    void RepairVehicle();
    void RepairVideoWatched();
    void OnclickresawnCar();
    void RewardCar(int Index);
    void OnclickRewardClaimed();
    void EmitCoins(Transform* Source);
    void ModeEvent(const std::string& ModeName, ProgressionStatus status, const std::string& LevelStatus,
                   int CurrentLevel);
    void RestartEvent();
    void OnClickContinueOW();
    void TurnOnRateUsAfterDelay();

    // HUD.
    void UpdateCoins(int coins);
    void UpdateDistanceTxt(float distance);
    void checkTarget();
    void UpdateCar(TVX_CarController* newcar);
    void EnableMiniMap();
    void OpenBigMap();
    void CloseBigMap();
    void IsFullMap(bool toggle);
    void OnclickMobileButton();
    void EnableMobileAnim();
    void DisableMobileAnim();
    void disableMob();
    void OffMobile();
    void StartHuntingChallenge(float ChallengeDuration);
    void UpdateHuntingScore(int Collected, int Total);
    void FinishHuntingChallenge(bool Completed);
    void OnclickRetryHuntingMission();
    void OnClickBackToOWFailHunting();
    void StartContainerChallenge(float ChallengeDuration);
    void CCUpdateDistance(float amount);
    void ContainerChallenegeFinish();
    // A won container level: its countdown stops and its panel goes, the
    // mission stays the container's until the scene reloads with the prize.
    void ContainerChallengeWon();
    void DeactiveCarControls();

    // Accepting the open-world mission offers.
    void OnClickStartDemolishMode();
    void OnclickStartChallengeLevel();
    void OnClickStartParkingMode();
    void OnclickStartCheckPointMission();
    void OnClickStartArenaMode();
    void onClickStartCityMode();
    void OnClickStartHuntingChallenge();

    // TurnOnRateUsAfterDelay is called by name.
    bool OnMessage(std::string_view name) override;

private:
    int nextTarget = 0;
    bool HuntingChallenegeIsStarted = false;
    // A button has sent the player to another scene: later presses wait for it.
    bool leaving_ = false;
    // True for the first press that leaves the scene; false (the press does
    // nothing) once one has, or while a scene load is pending.
    bool StartLeaving();
    // Each challenge stops only its own countdown.
    Coroutine huntingCountdown;
    Coroutine containerCountdown;

    Routine WinPanelRoutine();
    Routine AutoRestartRoutine();
    Routine BackToFreeRoamRoutine();
    Routine SlowMotionRoutine();
    // The challenge countdown shown on `timerText`; `timeUp` runs at its end.
    Routine ChallengeCountdown(Ref<Text> timerText, float duration, std::function<void()> timeUp);
    Routine FinishHuntingRoutine(bool Completed);
    // The open-world return pose for a mission accepted here; kept as it was in the arena.
    void SaveReturnPose(bool inArena);
    // Loads a mission's scene after the loading screen, as a mission taken in the open world.
    void LoadMissionScene(const std::string& scene, bool inArena);
};
