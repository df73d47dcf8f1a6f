#pragma once
// Scrolls the roadside arrow texture.
#include <memory>

#include "platform/Component.h"

class Material;

class RoadSideArrows : public Behaviour {
public:
    std::shared_ptr<Material> Mat;
    float speed = 2;
    float offsetX = 0;

    void Update() override;
};
