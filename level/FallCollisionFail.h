#pragma once
// Falling off the course: explodes the car, stops the player and fails the
// level after the camera pull-back.
#include <string_view>

#include "platform/Component.h"

class GameObject;

class FallCollisionFail : public Behaviour {
public:
    bool _once = false;
    Ref<GameObject> OffSound;

    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(Collision& collision) override;

private:
    // Explodes the car (the label says which way it came), stops the player
    // and pulls the camera back to the failure.
    void Fail(std::string_view label);
    void StopPlayer();
    Routine CameraPullBack(float T);
};
