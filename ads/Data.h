#pragma once
// The pending rewarded placement and the one way every video reward comes in.
#include "platform/Component.h"

class Data : public Behaviour {
public:
    // The first instance keeps the object across scene loads; a copy removes itself.
    static inline Ref<Data> instance;
    // Placement code stored by the screen that asked for the video, pending
    // until a reward pays it (then 0): one request pays once.
    static inline int AdType = 0;
    // Rewards granted since start, for the report.
    static inline int rewardsPaid = 0;
    // A rewarded video paid: hand the reward to the screen that asked for it
    // and report it, using up the pending request.
    static void RewardedAdWatched();
    // A screen asks for a rewarded video: stores its placement code and asks
    // the advert service; the reward comes back through RewardedAdWatched.
    static void RequestRewardedVideo(int placement);
    static void ResetStatics() {
        instance.reset();
        AdType = 0;
        rewardsPaid = 0;
    }

    void Awake() override;
};
