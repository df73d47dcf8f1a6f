#pragma once
// Scrolls a material's texture sideways.
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"

class Material;

class ScrollUV : public Behaviour {
public:
    // Its mesh renderer's material when not set.
    std::shared_ptr<Material> mat;
    float speed = 0;
    Vector2 offset;

    void Start() override;
    void Update() override;
};
