#pragma once
// The package's chase camera: follows its target from behind and above,
// easing its height and heading, optionally tilting with the car on ramps.
// It moves its own transform; a Camera component beside it does the drawing.
#include "platform/Component.h"
#include "platform/Math.h"

class VehicleController;
class Transform;
class GameObject;

class VehicleCamera : public Behaviour {
public:
    Ref<VehicleController> playerCar;
    Ref<Transform> target;  // the car's transform unless set otherwise
    float distance = 6;     // behind the target, metres
    float height = 2.5f;    // above the target, metres
    float pitchAngle = 5;   // extra downward look, degrees
    // The point looked at is this far above the target's origin.
    float lookHeight = 1;
    // How fast height and heading catch up (per second; 0 never follows).
    float heightDamping = 3;
    float rotationDamping = 3;
    // Roll into turns, up to this many degrees (0: never).
    float tiltMaximum = 0;
    // Look at the target; off, the camera keeps the heading's level view.
    bool automaticFocus = true;
    // Follow the car's pitch up and down ramps.
    bool followRamps = false;
    // Seen from behind while reversing faster than this (km/h).
    float reverseLookSpeed = 15;

    // Follow a car: its controller (if any) and its transform.
    void SetTarget(GameObject* car);
    // Jump to the follow pose now (after a teleport or a target change).
    void Snap();

    void OnEnable() override;
    void LateUpdate() override;

private:
    Transform* FollowTransform() const;
    void Place(float dt, bool snap);

    bool placed_ = false;
    float yaw_ = 0;
    float pitch_ = 0;
    float currentHeight_ = 0;
    float tilt_ = 0;
};
