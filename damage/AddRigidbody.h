#pragma once
// A loose prop that only becomes physical when touched.
#include "platform/Component.h"

class Collider;

class AddRigidbody : public Behaviour {
public:
    float Masse = 100;

    void OnTriggerEnter(Collider& other) override;
};
