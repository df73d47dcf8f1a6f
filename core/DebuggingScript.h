#pragma once
// Developer aid: tunes the terrain's detail from two sliders.
#include "platform/Component.h"

class GameObject;
class Slider;
class Terrain;
class Text;

class DebuggingScript : public Behaviour {
public:
    Ref<Terrain> terrain;
    Ref<Slider> pixelErrorSliderValue;
    Ref<Slider> BaseMapDistSliderValue;
    Ref<Text> PixelError;
    Ref<Text> BaseMapDist;

    void Update() override;

    void DoText();
    // Toggles the object's activity.
    void ManageObj(GameObject* obj);
};
