#pragma once
// First-run marker on a UI element, with a typed-out objective text.
#include "platform/Component.h"

class GameObject;
class Text;
struct AudioClip;

class FirstTimeGame : public Behaviour {
public:
    Ref<GameObject> ChildObject;
    Ref<GameObject> LoadingAd;
    bool isTextAnimation = false;
    AudioClip* ticksound = nullptr;
    Ref<Text> objectiveText;

    void OnEnable() override;
    void StartText();

private:
    void ShowElement(bool on);
    Routine TypeText();
};
