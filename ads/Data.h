#pragma once
// The pending rewarded placement and the one way every video reward comes in.
#include "platform/Component.h"

class Data : public Behaviour {
public:
    // Placement code stored by the screen that asked for the video; never
    // cleared, so a reward without a new request repeats the last placement.
    static inline int AdType = 0;
    // A rewarded video paid: hand the reward to the screen that asked for it
    // and report it.
    static void RewardedAdWatched();
    // A screen asks for a rewarded video: stores its placement code and asks
    // the advert service; the reward comes back through RewardedAdWatched.
    static void RequestRewardedVideo(int placement);
    static void ResetStatics() { AdType = 0; }

    void Awake() override;
};
