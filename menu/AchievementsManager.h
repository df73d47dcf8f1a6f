#pragma once
// Six achievement flags, each locked, claimable or claimed, in the store.
#include <vector>

#include "platform/Component.h"

class Button;
class GameObject;

class AchievementsManager : public Behaviour {
public:
    std::vector<Ref<Button>> achievementsButton;
    std::vector<Ref<GameObject>> claimed;

    void Awake() override;
    void Start() override;

    void checkStatus();
    void checkAchievements();
    void achievementClaimed(int index);
    void check();

private:
    int x = 0;
};
