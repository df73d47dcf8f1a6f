#pragma once
// Scrolls a belt texture with the speed of the vehicle on its object.
#include <memory>

#include "platform/Component.h"

class Material;
class TVX_CarController;

class BeltMove : public Behaviour {
public:
    std::shared_ptr<Material> beltMat;
    float speed = 0;
    float offsetX = 0;
    Ref<TVX_CarController> vehicle;

    void Start() override;
    void Update() override;
};
