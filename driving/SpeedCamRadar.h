#pragma once
// The speed-camera radar icon; other components switch its sprite by index.
#include <vector>

#include "platform/Component.h"

class Image;
struct Sprite;

class SpeedCamRadar : public Behaviour {
public:
    // The latest created radar.
    static inline Ref<SpeedCamRadar> instance;
    std::vector<Sprite*> sprites;
    Ref<Image> sprite;

    void Awake() override;

    void changeSprite(int i);
};
