/*
 * Declares a behaviour that shifts one named texture of a material a little every frame.
 */
#pragma once
// Scrolls a smoke cone's texture.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class Material;

class funnel : public Behaviour {
public:
    std::shared_ptr<Material> coneMaterial;
    // The change per second; the current offset builds up in offsetX and offsetY.
    Vector2 matOffset;
    std::string texturename = "_MainTex";
    float offsetX = 0;
    float offsetY = 0;

    void Update() override;
};
