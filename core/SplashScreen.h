#pragma once
// The launch progress bar: fills over 5 s, pauses 1 s, loads the menu.
#include "platform/Component.h"

class Image;
class Text;

class SplashScreen : public Behaviour {
public:
    Ref<Image> fillImage;
    Ref<Image> Fill_Logo;
    Ref<Text> percentage;

    void Start() override;

private:
    Routine Progress();
};
