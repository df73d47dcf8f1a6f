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
    // Asks for nothing: no video reward is routed to this panel yet.
    void Claim3X();
    void ClaimVideoWatched();
    void ActiveButtons();

private:
    // What this showing paid (RewardGold and RewardGems are taken when paid).
    int paidGold = 0;
    int paidGems = 0;
    // The doubled reward pays at most once per showing.
    bool doublePaid = false;

    void ShowBalances();
    Routine ClaimRoutine();
    Routine ClaimVideoRoutine();
};
