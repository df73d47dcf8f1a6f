#pragma once
// A full-screen flash: actions added with doFlash run once while the screen is
// fully covered.
#include <functional>

#include "platform/Component.h"
#include "platform/EventList.h"

class Image;

class DoFlash : public Behaviour {
public:
    // The last one created.
    static inline Ref<DoFlash> Instance;
    Ref<Image> img;
    EventList<> DuringFadeEvent;

    void Awake() override;
    void OnEnable() override;

    void doFlash(std::function<void()> action);
    // Added to DuringFadeEvent when switched on.
    void MidFlash();
    Routine MidFlashRoutine();
};
