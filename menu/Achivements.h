#pragma once
// The achievements screen: seven career and ownership milestones, each with a
// coin reward claimed by hand, and a badge counting the waiting rewards.
#include <vector>

#include "platform/Component.h"

class GameObject;
class Text;

class Achivements : public Behaviour {
public:
    // Per-milestone claim buttons.
    std::vector<Ref<GameObject>> Claim;
    // Per-milestone "claimed" marks.
    std::vector<Ref<GameObject>> Tick;
    // The badge with the count of waiting rewards.
    Ref<GameObject> AvaliableClaim;
    Ref<Text> TotalAmounts;
    Ref<Text> GemsText;
    // Carries the animated coin counter.
    Ref<GameObject> congurlationpanel;
    // Waiting rewards.
    int claimno = 0;
    int Amounts = 0;  // not used

    void OnEnable() override;

    void CallForClaim();
    void L1_Claim();
    void L2_Claim();
    void L3_Claim();
    void L4_Claim();
    void L5_Claim();
    void L6_Claim();
    void L7_Claim();
    void CongratulationClaim(int score);
    void UpdateClaim();

private:
    // Pays milestone n (1..7) once it is reached, and never twice.
    void ClaimMilestone(int n);
    // What the player can still claim: milestones reached whose key is not 1.
    static int Waiting();
    void ShowBalances();
    bool* CountedFlag(int n);

    // Milestone N already counted by this screen object.
    bool claim1 = false;
    bool claim2 = false;
    bool claim3 = false;
    bool claim4 = false;
    bool claim5 = false;
    bool claim6 = false;
    bool claim7 = false;
};
