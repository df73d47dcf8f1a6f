#pragma once
// The flashing light bar of a police car.
#include "platform/Component.h"

class GameObject;

class PoliceLights : public Behaviour {
public:
    // Start blinking as soon as the lights are enabled.
    bool IsGameplay = false;
    Ref<GameObject> light1;
    Ref<GameObject> light2;
    // Seconds between two steps of the pattern.
    float wait = 0.1f;
    // The running blink routine, or none.
    Coroutine routine;

    void OnEnable() override;
    void OnDisable() override;

    // (Re)starts blinking.
    void sirenOn();
    // Stops and switches both lights off.
    void sirenOff();
    // No behaviour.
    void checkSiren();
    // Scene events call the three by name.
    bool OnMessage(std::string_view name) override;
    Routine Blink();
};
