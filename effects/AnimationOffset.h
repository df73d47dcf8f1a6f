#pragma once
// Scrolls its renderer's texture at fixed rates.
#include "platform/Component.h"

class Renderer;

class AnimationOffset : public Behaviour {
public:
    float rateX = 0;
    float rateY = 0;
    float offsetX = 0;
    float offsetY = 0;
    Ref<Renderer> rend;

    void Start() override;
    void Update() override;
};
