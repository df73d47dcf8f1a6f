#pragma once
// A press-and-hold button that hides its hint hand while held.
#include "platform/Component.h"

class GameObject;

class LongClickButton : public Behaviour {
public:
    bool pointerDown = false;
    // Seconds held.
    float pointerDownTimer = 0;
    Ref<GameObject> handImg;
    float requiredHoldTime = 0;
    bool isFilled = false;

    void OnPointerDown() override;
    void OnPointerUp() override;
    void Update() override;

    void Reset();
};
