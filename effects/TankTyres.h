#pragma once
// Scrolls tank tracks with the driven car's speed.
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"

class Material;

class TankTyres : public Behaviour {
public:
    // Its mesh renderer's material when not set.
    std::shared_ptr<Material> mat;
    Vector2 offset;
    float speed = 0;

    void Start() override;
    void Update() override;
};
