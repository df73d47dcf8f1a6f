#pragma once
// The loading screens' bar: fills over 1.5 s each time it is shown.
#include <string>

#include "platform/Component.h"

class GameObject;
class Image;
class Text;

class LoadingBar : public Behaviour {
public:
    static inline bool isAd = false;

    Ref<Image> fillImage;
    Ref<Image> fill_logo;
    Ref<Text> percentage;
    Ref<GameObject> loading;
    Ref<GameObject> loadingText;
    Ref<GameObject> adText;

    void OnEnable() override;
    // Resets the bar; with an advert pending, shows the advert caption. Loads nothing.
    void LoadScene(const std::string& SceneName);

private:
    Routine Fill();
};
