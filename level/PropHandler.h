#pragma once
// Shows and hides the items a character holds, from scene events.
#include "platform/Component.h"

class GameObject;

class PropHandler : public Behaviour {
public:
    static inline Ref<PropHandler> Instance;

    Ref<GameObject> Pad;
    Ref<GameObject> Pen;
    Ref<GameObject> Gun;

    void Awake() override;

    void ActivatePad();
    void DeactivatePad();
    void ActivateGun();
    void DeactivateGun();
};
