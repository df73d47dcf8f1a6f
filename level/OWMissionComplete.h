#pragma once
// The open-world mission-complete panel: pays RewardGold and RewardGems when
// shown, then offers the way back to free roaming.
#include "platform/Component.h"

class GameObject;
class MrecBannerHandler;
class Text;

class OWMissionComplete : public Behaviour {
public:
    Ref<Text> currentGold;
    Ref<Text> currentGem;
    Ref<Text> goldRewardText;
    Ref<Text> gemRewardText;
    Ref<GameObject> goldBg;
    Ref<GameObject> gemsBg;
    Ref<GameObject> claimBtns;
    Ref<GameObject> allButtons;
    Ref<GameObject> uiParticles;
    Ref<GameObject> NextButton;
    Ref<GameObject> BacktoOpenWorldButton;
    int RewardGold = 0;
    int RewardGems = 0;
    Ref<MrecBannerHandler> Mrec;

    void OnEnable() override;

    void Claim();
    void Claim3X();
    void ClaimVideoWatched();
    void ActiveButtons();

private:
    Routine ClaimRoutine();
    Routine ClaimVideoRoutine();
};
