#pragma once
// The level-complete reward panel: pays the level's reward when first shown
// and once more for a watched video.
#include "platform/Component.h"

class GameObject;
class Text;
struct LevelData;

class LevelCompleteScript : public Behaviour {
public:
    static inline Ref<LevelCompleteScript> instance;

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

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void Claim();
    void Claim3X();
    void ClaimVideoWatched();

private:
    // Set by Claim3X; the video's reward pays once per request.
    bool doubleRequested = false;

    // The reward of the stored level, or null (logged) when there is none.
    static const LevelData* CurrentLevelData();
    static void Pay(const LevelData& level);
    void ShowBalances();
    Routine ClaimRoutine();
    Routine ClaimVideoRoutine();
};
