#pragma once
// Scrolls a reflective material with the time since start.
#include <memory>

#include "platform/Component.h"

class Material;

class SideScroller : public Behaviour {
public:
    std::shared_ptr<Material> reflectiveMaterials;
    float carSpeed = 0;

    void Update() override;
};
