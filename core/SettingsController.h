#pragma once
// The settings panel: the sound switch and the three graphics-quality levels.
#include "platform/Component.h"

class GameObject;

class SettingsController : public Behaviour {
public:
    // The two faces of the sound switch.
    Ref<GameObject> soundOn;
    Ref<GameObject> soundOff;
    // Check marks of the low, medium and high quality buttons.
    Ref<GameObject> lMark;
    Ref<GameObject> mMark;
    Ref<GameObject> hMark;
    // Keep the game silent while this panel exists.
    bool muteSound = false;

    void OnEnable() override;
    void OnDisable() override;

    void SetGraphicQuality(int value);
    void SetSound();
};
