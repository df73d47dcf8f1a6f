#pragma once
// Sets the texture scale of a trail renderer's material.
#include "platform/Component.h"

class TrailRenderer;

class TrailRender : public Behaviour {
public:
    Ref<TrailRenderer> tr;
    float x = 0;
    float y = 0;

    void Update() override;
};
