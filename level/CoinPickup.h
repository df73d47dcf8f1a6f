#pragma once
// The coin burst played where a world coin was picked up; credits 100 coins.
#include "platform/Component.h"
#include "platform/tween/Ease.h"

class Animator;
class Camera;
class Transform;

class CoinPickup : public Behaviour {
public:
    Ref<Animator> BlastCoins;
    // Presentation settings the pick-up itself does not use.
    Ref<Transform> coinBarTransform;
    Ref<Camera> Cam;
    Ease Ease_ = Ease::Linear;
    float animationDuration = 1;

    void StartAnim(Transform* Obj);
};
