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

    // Pays the stored level's reward, as one write; false when there is none.
    // The win pays it together with its unlock, and the panel then shows it
    // without paying again.
    static bool PayReward();

private:
    // Set by Claim3X; the video's reward pays once per request.
    bool doubleRequested = false;

    // The reward of the stored level, or null (logged) when there is none.
    static const LevelData* CurrentLevelData();
    static void Pay(const LevelData& level);
    // The balances, less what was paid since the panel first showed them.
    void ShowBalances(int goldLess = 0, int gemsLess = 0);
    Routine ClaimRoutine();
    Routine ClaimVideoRoutine();
};
