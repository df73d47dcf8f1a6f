#pragma once
// A light the front end shades with. Switching its object or the component
// off turns it off.
#include "platform/Component.h"
#include "platform/Math.h"

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;      // point and spot lights, world units
    float spotAngle = 30;  // full cone angle, degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
    int cullingMask = -1;  // layers it lights

    // Colour times intensity: what the shader receives.
    Color finalColor() const;
    // Gives light at all: enabled, on an active object, with some intensity.
    bool isOn() const { return isActiveAndEnabled() && intensity > 0; }

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;
};
