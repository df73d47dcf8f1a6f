#pragma once
// The pending rewarded placement and the one way every video reward comes in.
class Data {
public:
    // Placement code stored by the screen that asked for the video.
    static inline int AdType = 0;
    // A rewarded video paid: hand the reward to the screen that asked for it.
    static void RewardedAdWatched();
    static void ResetStatics() { AdType = 0; }
};
