#pragma once
// On a panel: keeps the rectangle advert hidden.
#include "platform/Component.h"

class HideRect : public Behaviour {
public:
    void OnEnable() override;
    void Start() override;
};
