#pragma once
// Colours the on-screen and off-screen distance texts.
#include "platform/Component.h"
#include "platform/Math.h"

class Text;

class DistanceManager : public Behaviour {
public:
    static inline Ref<DistanceManager> Instance;

    Ref<Text> OnscreenText;
    Ref<Text> OffscreenText;

    void Awake() override;

    void SetColors(Color colour);
};
