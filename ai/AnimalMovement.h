#pragma once
// A grazing animal: rests, then glides diagonally to a random nearby point.
#include "platform/Component.h"
#include "platform/Math.h"

class AnimalMovement : public Behaviour {
public:
    float speed = 2;
    // Seconds of rest before moving.
    float timeToMove = 3;
    float xPos = 0;
    Vector3 desiredPos;
    float timer = 0;

    void Start() override;
    void Update() override;

private:
    // A new xPos, and the goal that far along x and z from here.
    void Draw();
};
