#pragma once
// The jump panel of the HUD: pays coins per metre of a long jump.
#include "platform/Component.h"

class Text;

class JumpCounter : public Behaviour {
public:
    Ref<Text> JumpLengthText;
    Ref<Text> GainPointsText;
    float JumpReward = 0;  // coins per metre

    void SetValues(float JumpLength);

private:
    int reward = 0;
    // The jump shown last: only its routine takes the panel down.
    int shownJump_ = 0;

    Routine PayRoutine(int coins, int jump);
};
