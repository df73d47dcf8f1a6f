#pragma once
// An enemy's name and life bar on the HUD.
#include "platform/Component.h"

class Image;

class EnemyIndication : public Behaviour {
public:
    static inline Ref<EnemyIndication> instance;

    Ref<Image> Name;
    Ref<Image> Life;

    void Awake() override;

    void SetLifeValue(float life);
    void SetHealth(float life);
};
