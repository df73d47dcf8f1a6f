#pragma once
// Falling off the course: explodes the car, stops the player and fails the
// level after the camera pull-back.
#include "platform/Component.h"

class GameObject;

class FallCollisionFail : public Behaviour {
public:
    bool _once = false;
    Ref<GameObject> OffSound;

    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(Collision& collision) override;

private:
    void StopPlayer();
    Routine CameraPullBack(float T);
};
