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

    // Fills the reward texts.
    void OnEnable() override;

    void ActivatePanel(MissionType Mission);
    void DeActivatePanel();
};
