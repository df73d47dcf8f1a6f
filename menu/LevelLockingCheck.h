#pragma once
// One level button: its number, rewards and locked look.
#include "platform/Component.h"

class GameObject;
class Text;

class LevelLockingCheck : public Behaviour {
public:
    // 1-based level number.
    int ID = 0;
    Ref<Text> levelNumText;
    Ref<Text> goldRewardText;
    Ref<Text> gemRewardText;
    Ref<GameObject> hoverImage;
    Ref<GameObject> lockImage;
    Ref<GameObject> stars;
    Ref<GameObject> tryBtn;

    void Start() override;
    void OnEnable() override;
    // What OnEnable does: the button opens when its level is unlocked.
    void Refresh();

    // The level's try button.
    void TempUnlock();
};
