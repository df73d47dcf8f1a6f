#include "platform/Light.h"

#include "platform/Registry.h"

Light::~Light() { Registry<Light>::Remove(this); }
void Light::OnEnable() { Registry<Light>::Add(this); }
void Light::OnDisable() { Registry<Light>::Remove(this); }

Color Light::finalColor() const {
    // Alpha stays as given; only the colour channels carry the intensity.
    return {color.r * intensity, color.g * intensity, color.b * intensity, color.a};
}
