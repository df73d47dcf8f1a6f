#pragma once
// One open-world start point: where the car and the character stand.
#include "platform/Component.h"

class Transform;

class OW_LevelData : public Behaviour {
public:
    Ref<Transform> CarPos;
    Ref<Transform> ChrPos;
};
