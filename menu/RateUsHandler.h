#pragma once
// The five-star rating panel.
#include <vector>

#include "platform/Component.h"

class GameObject;

class RateUsHandler : public Behaviour {
public:
    // Pointer hint.
    Ref<GameObject> Hand;
    Ref<GameObject> RatePannel;
    // Carries the in-app review.
    Ref<GameObject> ReviewObject;
    // Hidden while the panel is open.
    std::vector<Ref<GameObject>> ToHideWhileOpenObjects;
    std::vector<Ref<GameObject>> AllStars;

    void OnEnable() override;
    void OnDisable() override;

    // Star buttons pass 0.2, 0.4 ... 1.0.
    void FillImage(float fillAmount);

private:
    Routine StarRoutine(float fillAmount);

    int rateValue = 0;
};
