/*
 * Declares a loading screen component that others reach through a static handle. Awake sets that
 * handle without looking at its old value, so the instance that woke last is the one they get.
 */
#pragma once
// The gameplay loading screen's title, icon and buttons.
#include <string_view>
#include <vector>

#include "platform/Component.h"

class GameObject;
class Image;
class Text;

class LoadingScreenInfo : public Behaviour {
public:
    static inline Ref<LoadingScreenInfo> Instance;

    Ref<Image> titleImg;
    Ref<Image> missionIconImg;
    Ref<Image> FillBar;
    Ref<Text> _Reward;
    Ref<Text> details;
    Ref<Text> difficultyDetail;
    Ref<GameObject> loadingText;
    Ref<GameObject> loadBar;
    std::vector<Ref<GameObject>> buttons;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool OnMessage(std::string_view name) override;
    void OnBarComplete();
    void showAD();
};
