#pragma once
// A loading screen that shows its bar's fill as a percentage.
#include "platform/Component.h"

class Image;
class Text;

class LoadingSplash : public Behaviour {
public:
    int index = 0;  // build index of the scene to load
    Ref<Text> loadingText;
    Ref<Image> fillbar;

    void OnEnable() override;
    void Update() override;
    void sceneload();
};
