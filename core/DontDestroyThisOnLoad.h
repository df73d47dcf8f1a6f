#pragma once
#include "platform/Component.h"

// Keeps its object alive across scene loads.
class DontDestroyThisOnLoad : public Behaviour {
public:
    void Awake() override;
};
