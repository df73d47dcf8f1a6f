#pragma once
// A car unlocked by rewarded videos: how many it takes.
#include "platform/Component.h"

class WatchVideoToUnlockCar : public Behaviour {
public:
    int countToUnlock = 0;
};
