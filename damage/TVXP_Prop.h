#pragma once
// Puts a prop's rigid body to sleep when enabled.
#include "platform/Component.h"

class TVXP_Prop : public Behaviour {
public:
    void OnEnable() override;
};
