#pragma once
// Turns the sky cubemap of its material.
#include "platform/Component.h"

class Renderer;

class CubemapRotation : public Behaviour {
public:
    // Degrees about x.
    float rotation = 1;
    Ref<Renderer> rend;

    void Start() override;
    void FixedUpdate() override;
};
