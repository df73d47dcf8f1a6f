#pragma once
// The mission offer panel: one sub-panel per mission type and its reward texts.
#include "missions/MissionType.h"
#include "platform/Component.h"

class GameObject;
class Text;

class MissionTriggerPanel : public Behaviour {
public:
    Ref<GameObject> FreeCoinspanel;
    Ref<GameObject> DemolishModepanel;
    Ref<GameObject> ChallenegeModePanel;
    Ref<GameObject> ParkingModePanel;
    Ref<GameObject> CheckPointModePanel;
    Ref<GameObject> Citypanel;
    Ref<GameObject> Arenapanel;
    Ref<GameObject> Huntingpanel;
    Ref<Text> ChallengeRewardCoins;
    Ref<Text> ChallengeRewardGems;
    Ref<Text> DemolishRewardCoins;
    Ref<Text> DemolishRewardGems;
    Ref<Text> CheckPointRewardCoins;
    Ref<Text> CheckPointRewardGems;
    Ref<Text> ParkingRewardCoins;
    Ref<Text> ParkingRewardGems;
    // A race needs a car: its start button shows only while the player drives,
    // and this note in its place while the player walks.
    Ref<GameObject> CheckPointStartButton;
    Ref<GameObject> CheckPointNeedsCar;

    // Fills the reward texts.
    void OnEnable() override;
    // Keeps the race's start button to the player's car.
    void Update() override;

    void ActivatePanel(MissionType Mission);
    void DeActivatePanel();

private:
    void ShowRaceStart();
};
