#pragma once
// The garage camera: orbits its parent's origin while the player drags.
#include "platform/Component.h"
#include "platform/Math.h"

class Camera;
struct Touch;

class garageOrbit : public Behaviour {
public:
    static inline Ref<garageOrbit> Instance;

    // Camera for touch rays.
    Ref<Camera> nGuiCam;
    // The orbit runs only while this is set.
    Ref<Transform> target;
    // Orbit radius.
    float distance = 0;
    float xSpeed = 120;
    float ySpeed = 120;
    // Pitch limits, in degrees.
    float yMinLimit = -20;
    float yMaxLimit = 80;
    float distanceMin = 0.5f;
    float distanceMax = 15;
    float smoothTime = 2;
    // Follow rate.
    float speed = 0;
    // Keep the angles between runs.
    bool saveEn = true;
    // x = pitch, y = yaw at start.
    Vector3 defaultAngle;

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

    void saveCameraAngle();
    void canMove();
    void cantMove();
    bool isValidTouch(const Touch& touch);
    static float ClampAngle(float angle, float min, float max);

private:
    float rotationXAxis = 0;  // pitch
    float rotationYAxis = 0;  // yaw
    float velocityX = 0;
    float velocityY = 0;
    float tDistance = 0;
    bool canmove = false;
    bool orbitEn = false;
};
