#pragma once
// On a car: pulls it onto walls tagged "Wall" by turning the world's gravity.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class Rigidbody;
class WheelCollider;

class CircularStuntClimbing : public Behaviour {
public:
    float detectionDistance = 2;
    float rotationSpeed = 5;     // not used
    float gravityScale = 9.81f;  // not used
    float wallFrictionValue = 20;
    int stuntLayer = 0;
    bool isClimbing = false;

    void Start() override;
    void Update() override;
    // Gravity is the whole world's and outlives the car: a climb that ends
    // this way puts it back, and the tyres' grip.
    void OnDisable() override;
    void OnDestroy() override;

private:
    Ref<Rigidbody> rb;
    std::vector<Ref<WheelCollider>> wheelColliders;
    Vector3 originalGravity;

    void SetGrip(float extremum);
    void StopClimbing();
};
