#pragma once
// The menu scene's controller: main screen, mode selection, settings, privacy,
// quit and the daily calendar's rewards.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "menu/ModeCard.h"
#include "platform/Component.h"

class Button;
class RewardCalendar;
class GameObject;
class Text;

class MainMenuManager : public Behaviour {
public:
    static inline Ref<MainMenuManager> instance;

    Ref<GameObject> mainMenuBg;
    Ref<GameObject> modeSelectionPanel;
    Ref<GameObject> carSelectionPanel;
    Ref<GameObject> levelSelectionPanel;
    Ref<GameObject> garagePanel;
    Ref<GameObject> shopPanel;
    Ref<GameObject> storePanel;
    Ref<GameObject> achievementsPanel;
    Ref<GameObject> loading;
    Ref<GameObject> exitDialog;
    Ref<GameObject> settingPanel;
    Ref<GameObject> privacyDialog;
    Ref<GameObject> dailyReward;
    Ref<GameObject> dailyRewardBtn;
    // The notice that demolition is locked.
    Ref<GameObject> errorParkingMode;
    Ref<GameObject> errorFreeMode;
    Ref<GameObject> freeGoldCongrats;
    Ref<GameObject> DustParticles;
    Ref<Text> goldText;
    Ref<Text> gemsText;
    // Menu display cars, indexed by car number.
    std::vector<Ref<GameObject>> cars;
    // Mode buttons; each has its lock icon as first child.
    Ref<Button> DemolishMode;
    Ref<Button> CareerMode;
    std::vector<Ref<GameObject>> ModeCards;
    ModeCard OpenWorldModeCard;
    ModeCard ArenaModeCard;
    // Set when the menu starts, so the first settings call makes no click.
    bool isStart = false;

    // The address a web-page button opens: the setting's value, or empty
    // (with a warning) when it is missing or not plain http or https.
    static std::string WebAddress(std::string_view settingKey);
    // The store details address of this application (identifier encoded).
    static std::string StoreDetailsAddress();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SelectMode(int modeSelected);
    void ShowModeSelection();
    void FreeMode();
    void CityMode();
    void UnlockParkingModeOnVideo();
    void UnlockFreeModeOnVideo();
    void onclickBackCarselection();
    void FreeGold();
    void FreeGoldVideoWatched();
    void DailyReward2x();
    // The daily calendar's claim event.
    void Claim(int Day);
    void ShowSettingsPanel();
    void BackfromSettingPannel();
    void SetGraphicQuality(int value);
    void SetControlls(int value);
    void Event_Privacy();
    void Event_VisitWebsite();
    void AcceptPolicy();
    // Stores PrivacyPolicy = 2 (declined): nothing is reported; the privacy button can still accept.
    void DeclinePolicy();
    void QuitBtnEvent();
    void Yes();
    void No();
    void MoreGamesEvent();
    void RateUsButtonEvent();
    void PlayButtonClickSound();
    void MediationDebugger();
    void UnlockModeCardTest(float value);
    // Shows the selected car when it is unlocked, else the last unlocked one.
    void ShowDisplayCar();
    // The garage, the shop and the store take the whole screen; going back
    // shows the main screen again.
    void ShowGarage();
    void BackFromGarage();
    void ShowShop();
    void BackFromShop();
    void ShowStore();
    void BackFromStore();
    void ShowAchievements();
    void BackFromAchievements();

private:
    // Shows the mode cards one by one.
    Routine ShowModeCards();
    void OpenWebPage(const std::string& address);
    // A screen over the whole main screen, and back from it.
    void ShowScreen(const Ref<GameObject>& screen);
    void BackFromScreen(const Ref<GameObject>& screen);
    uint64_t claimListener_ = 0;
    Ref<RewardCalendar> claimCalendar_;
};
