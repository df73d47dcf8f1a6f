#pragma once
// A warning sign that keeps facing the player.
#include "platform/Component.h"

class Transform;

class WarningSign : public Behaviour {
public:
    static inline Ref<WarningSign> instance;

    Ref<Transform> player;  // the object tagged "Player"

    void Awake() override;
    void Update() override;
};
