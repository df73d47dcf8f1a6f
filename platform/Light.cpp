#include "platform/Light.h"

Color Light::finalColor() const {
    // Alpha stays as given; only the colour channels carry the intensity.
    return {color.r * intensity, color.g * intensity, color.b * intensity, color.a};
}
