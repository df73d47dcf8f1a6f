#pragma once
// Driving into water: stops the player and fails the level after the camera
// pull-back; the car does not explode.
#include "platform/Component.h"

class WaterTrigger : public Behaviour {
public:
    bool _once = false;
    // State of the camera pull-back.
    float elapsedTime = 0;
    float currentDis = 0;
    float targetDis = 0;
    float currentHeight = 0;
    float targetHeight = 0;
    float duration = 0;

    void OnTriggerEnter(Collider& other) override;

private:
    void StopPlayer();
    Routine CameraPullBack(float T);
};
