#pragma once
// A HUD siren icon alternating two colours.
#include <cstdint>

#include "platform/Component.h"

class Image;

class SirenImage : public Behaviour {
public:
    // 0..255 channels, as the scene stores them.
    struct Color32 {
        uint8_t r = 0, g = 0, b = 0, a = 255;
    };

    Ref<Image> sirenImage;
    Color32 red;
    Color32 blue;
    // Seconds each colour shows.
    float wait = 0.5f;

    void Start() override;

    Routine ChangeColor();
};
